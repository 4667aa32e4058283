/*
 * Adds up visible time and counts interactions, and sends both as one usage event at regular
 * intervals. Visible time is measured in stretches on the media clock; the wall clock and calendar
 * serve to tell how long ago the day began. Hiding is sent at once, outside these totals.
 */
#include "app/shell/usage_tracker.hpp"

#include "app/base/timers.hpp"
#include "app/shell/analytics.hpp"

namespace pelto::shell {

namespace {

bool sameDay(const LocalCalendar& a, const LocalCalendar& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

UsageTracker::UsageTracker(const Clock& clock, Analytics& analytics, QObject* parent)
    : QObject(parent),
      clock_(clock),
      analytics_(analytics),
      dayStart_(clock.wallSeconds()),
      dayStartCalendar_(clock.localCalendar()) {
    scheduleRepeating(*this, kFlushInterval, [this] { flush(); });
}

// A day begins when a call first notices the new date, not at midnight.
void UsageTracker::rollDay() {
    const LocalCalendar today = clock_.localCalendar();
    if (sameDay(today, dayStartCalendar_)) return;
    dayStart_ = clock_.wallSeconds();
    dayStartCalendar_ = today;
}

void UsageTracker::setVisible(bool visible) {
    rollDay();
    const double now = clock_.mediaSeconds();
    // The running stretch is closed first, so a repeated setVisible(true) neither loses time nor
    // counts it twice.
    if (visibleSince_) visibleSeconds_ += now - *visibleSince_;
    visibleSince_ = visible ? std::optional<double>(now) : std::nullopt;
}

void UsageTracker::record(Interaction interaction) { ++counts_[interaction]; }

void UsageTracker::recordHidden(const QString& source) {
    rollDay();
    const bool withinFirstHour = clock_.wallSeconds() - dayStart_ < 3600;
    analytics_.send(QStringLiteral("pet.hidden"),
                    {{QStringLiteral("source"), source},
                     {QStringLiteral("withinFirstHour"), withinFirstHour ? QStringLiteral("true") : QStringLiteral("false")}});
}

void UsageTracker::flush() {
    // Setting the current state again banks the running stretch: visible since 100 and flushed at
    // 400, it adds 300 seconds and starts anew at 400.
    setVisible(visibleSince_.has_value());
    // Less than a second is not dropped but left for the next flush.
    if (visibleSeconds_ < 1.0 && counts_.empty()) return;
    AnalyticsClient::Parameters parameters;
    for (Interaction interaction : allCases<Interaction>()) {
        const auto counted = counts_.find(interaction);
        parameters[QString::fromUtf8(toString(interaction))] = QString::number(counted == counts_.end() ? 0 : counted->second);
    }
    analytics_.send(QStringLiteral("pet.usage"), parameters, visibleSeconds_ / 60);
    counts_.clear();
    visibleSeconds_ = 0;
}

}  // namespace pelto::shell
