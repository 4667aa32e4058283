#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/clock.hpp"
#include "app/base/timer_handle.hpp"
#include "app/choice/download_progress.hpp"
#include "app/choice/pack_install_source.hpp"
#include "core/packs/pack.hpp"

namespace pelto::choice {

// The modal card over the picker and onboarding while a preview pack is
// installed: it drives the install, holds the downloading state for at least
// two seconds, shows "ready" briefly and then hands back the installed pack.
// Facts and chores tick on their own schedule, across attempts.
//
// The owner builds one per shown card, calls appear() once it is on screen and
// deletes it after `done` or `cancel`; deleting it cancels a running install
// without calling either. Main thread only, except reportProgress's function.
class DownloadCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window that shows the card")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(pelto::choice::DownloadProgress* progress READ progress CONSTANT)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY ringChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY ringChanged)
    Q_PROPERTY(QString packName READ packName CONSTANT)
    Q_PROPERTY(QString tagline READ tagline CONSTANT)
    Q_PROPERTY(QString photoPath READ photoPath CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(QStringList shownFactTexts READ shownFactTexts NOTIFY shownFactsChanged)
    Q_PROPERTY(int chore READ chore NOTIFY choreChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY phaseChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(QString statusKey READ statusKey NOTIFY statusChanged)
    Q_PROPERTY(bool showsCancel READ showsCancel NOTIFY phaseChanged)
    Q_PROPERTY(bool showsTryAgain READ showsTryAgain NOTIFY phaseChanged)
    Q_PROPERTY(bool hasAppeared READ hasAppeared NOTIFY hasAppearedChanged)

public:
    enum class Phase { downloading, ready, failed };
    Q_ENUM(Phase)

    static constexpr double kMinimumDownloading = 2.0;
    static constexpr double kReadyFor = 0.9;
    static constexpr double kFirstFactAfter = 0.45;
    static constexpr double kFactEvery = 2.7;
    // An install that has received nothing for this long shows as stalled; the
    // transfer itself gives up later, by its own limits.
    static constexpr double kStalledAfter = 10.0;

    static const std::array<QString, 6>& chores();

    using Done = std::function<void(const Pack& installed)>;
    using Cancel = std::function<void()>;

    DownloadCard(PackInstallSource& installer, Pack pack, Done done, Cancel cancel, const Clock& clock = systemClock(),
                 QObject* parent = nullptr);
    ~DownloadCard() override;

    // The card is on screen: the first attempt and the fact ticker start. Only
    // the first call counts.
    Q_INVOKABLE void appear();
    // The Cancel button: asks the owner, while Cancel shows.
    Q_INVOKABLE void pressCancel();
    // The Try Again button, while it shows: a new attempt from 0.
    Q_INVOKABLE void tryAgain();
    // The window-wide keys; true when the card took the key.
    Q_INVOKABLE bool pressEscape();
    Q_INVOKABLE bool pressReturn();

    // The function handed to the installer, for the current attempt: callable
    // on any thread; each call becomes one main-thread update that can only
    // raise the ring, and reports of an older attempt or a removed card are
    // dropped.
    PackInstallSource::Progress reportProgress();

    Phase phase() const { return phase_; }
    // "downloading", "ready" or "failed", for the view.
    QString phaseName() const;
    DownloadProgress* progress() { return &progress_; }
    double ringFraction() const;
    QString percentText() const;
    QString packName() const;
    QString tagline() const;
    QString photoPath() const;
    QString accessibleName() const;
    int shownFacts() const { return shownFacts_; }
    QStringList shownFactTexts() const;
    int chore() const { return chore_; }
    int attempt() const { return attempt_; }
    QString eyebrow() const;
    QString statusText() const;
    // Changes whenever the status line is replaced, also by the same text.
    QString statusKey() const;
    bool showsCancel() const { return phase_ != Phase::ready; }
    bool showsTryAgain() const { return phase_ == Phase::failed; }
    bool hasAppeared() const { return hasAppeared_; }
    bool isStalled() const { return stalled_; }

signals:
    void phaseChanged();
    void ringChanged();
    void shownFactsChanged();
    void choreChanged();
    void statusChanged();
    void hasAppearedChanged();

private:
    void runDownload();
    void finishInstall(int attempt, const std::optional<Pack>& installed);
    void enterReady(int attempt, const Pack& installed);
    void runFactsTicker();
    void revealFact();
    void stopInstall();
    void setPhase(Phase phase);
    // Something arrived for the current attempt, or it just began.
    void heardFromInstall();

    PackInstallSource& installer_;
    Pack pack_;
    Done done_;
    Cancel cancel_;
    const Clock& clock_;
    DownloadProgress progress_;
    std::vector<std::string> facts_;
    Phase phase_ = Phase::downloading;
    int shownFacts_ = 0;
    int chore_ = 0;
    int attempt_ = 0;
    bool hasAppeared_ = false;
    bool stalled_ = false;
    double attemptStart_ = 0;
    std::optional<PackInstallSource::Ticket> ticket_;
    TimerHandle downloadTimer_;
    TimerHandle factsTimer_;
    TimerHandle stallTimer_;
};

}  // namespace pelto::choice
