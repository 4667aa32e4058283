#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <QObject>
#include <QString>

#include "app/base/clock.hpp"
#include "app/stage/interaction.hpp"

namespace pelto::shell {

class Analytics;

// Counts what the user does with the pets and how long they are on screen,
// and reports it as anonymous usage signals: "pet.usage" every half hour and
// at quit, "pet.hidden" whenever the user hides the pets. Counting goes on
// while analytics is off; the flush then discards what it would have sent.
class UsageTracker : public QObject {
    Q_OBJECT

public:
    using Interaction = stage::Interaction;

    static constexpr double kFlushInterval = 1800;

    // Starts the flush timer, which lives as long as the tracker.
    UsageTracker(const Clock& clock, Analytics& analytics, QObject* parent = nullptr);

    // Whether the pets show now; time is counted only while they do.
    void setVisible(bool visible);
    void record(Interaction interaction);
    // "pet.hidden" with where the hiding came from ("hotkey", "menu", "pause").
    void recordHidden(const QString& source);
    // "pet.usage" with every count and the visible minutes since the last
    // flush that sent, then starts counting afresh. Less than a second of
    // visible time and no counts is left for the next flush.
    void flush();

private:
    void rollDay();

    const Clock& clock_;
    Analytics& analytics_;
    std::map<Interaction, std::int64_t> counts_;
    double visibleSeconds_ = 0;
    std::optional<double> visibleSince_;
    // The usage day: when it started (wall clock) and which calendar day it is.
    double dayStart_;
    LocalCalendar dayStartCalendar_;
};

}  // namespace pelto::shell
