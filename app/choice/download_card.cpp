/*
 * Runs the install of one pack as a small state machine and derives the card's texts and ring from
 * it. runDownload starts an attempt; the installer's answer reaches finishInstall, which goes to
 * failed or, once the minimum time has passed, through enterReady to ready and then to `done`. The
 * attempt number ties these steps together: tryAgain raises it, and progress, answers and delayed
 * steps with an older number are dropped. Separate timers serve the phase steps, the facts and
 * chores, and the stall notice.
 */
#include "app/choice/download_card.hpp"

#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include "app/base/timers.hpp"

namespace pelto::choice {

const std::array<QString, 6>& DownloadCard::chores() {
    static const std::array<QString, 6> texts{
        QStringLiteral("Packing a favorite toy\u2026"),
        QStringLiteral("Grooming one last whisker\u2026"),
        QStringLiteral("Stretching after a long nap\u2026"),
        QStringLiteral("Saying goodbye to the old windowsill\u2026"),
        QStringLiteral("Looking for the comfiest spot on your desktop\u2026"),
        QStringLiteral("Almost there, just one more stretch\u2026"),
    };
    return texts;
}

DownloadCard::DownloadCard(PackInstallSource& installer, Pack pack, Done done, Cancel cancel, const Clock& clock,
                           QObject* parent)
    : QObject(parent),
      installer_(installer),
      pack_(std::move(pack)),
      done_(std::move(done)),
      cancel_(std::move(cancel)),
      clock_(clock),
      facts_(pack_.manifest().facts.value_or(std::vector<std::string>{})) {
    connect(&progress_, &DownloadProgress::valueChanged, this, &DownloadCard::ringChanged);
}

DownloadCard::~DownloadCard() { stopInstall(); }

void DownloadCard::appear() {
    if (hasAppeared_) return;
    // Set before the signal, so a handler that calls appear again starts no second download.
    hasAppeared_ = true;
    emit hasAppearedChanged();
    runDownload();
    runFactsTicker();
}

void DownloadCard::pressCancel() {
    if (!showsCancel()) return;
    // The owner decides: it removes the card, which is what stops the install.
    const Cancel cancel = cancel_;
    // Called through a local copy, because deleting the card from inside it would destroy cancel_
    // while it runs.
    if (cancel) cancel();
}

void DownloadCard::tryAgain() {
    if (!showsTryAgain()) return;
    // Raised before the new run, so late reports of the failed attempt no longer match.
    ++attempt_;
    runDownload();
}

bool DownloadCard::pressEscape() {
    if (!showsCancel()) return false;
    pressCancel();
    return true;
}

bool DownloadCard::pressReturn() {
    if (!showsTryAgain()) return false;
    tryAgain();
    return true;
}

PackInstallSource::Progress DownloadCard::reportProgress() {
    // The installer may keep this function on its worker after the card is
    // gone: the guard and the attempt are checked on the main thread only.
    return [card = QPointer<DownloadCard>(this), attempt = attempt_](double fraction) {
        // Queued to the application object because the card may already be gone when a worker
        // calls, and invokeMethod needs a living target.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [card, attempt, fraction] {
                if (card && card->attempt_ == attempt && card->phase_ == Phase::downloading) {
                    card->progress_.raise(fraction);
                    card->heardFromInstall();
                }
            },
            Qt::QueuedConnection);
    };
}

void DownloadCard::runDownload() {
    // The old ticket and any delayed step go first, so that nothing of the last attempt acts on
    // this one.
    stopInstall();
    downloadTimer_.invalidate();
    setPhase(Phase::downloading);
    progress_.setValue(0);
    // Taken before installPack, since finishInstall may run inside that call and measures from it.
    attemptStart_ = clock_.mediaSeconds();
    heardFromInstall();
    const int attempt = attempt_;
    // An installed pack, or no pack server, answers before installPack returns:
    // then there is no install left to cancel.
    auto answered = std::make_shared<bool>(false);
    const auto ticket = installer_.installPack(
        pack_, reportProgress(),
        [card = QPointer<DownloadCard>(this), attempt, answered](const std::optional<Pack>& installed) {
            *answered = true;
            if (card) card->finishInstall(attempt, installed);
        });
    // The flag is shared rather than a plain local because the callback may run long after this
    // function has returned.
    if (!*answered) ticket_ = ticket;
}

void DownloadCard::finishInstall(int attempt, const std::optional<Pack>& installed) {
    if (attempt != attempt_) return;
    ticket_.reset();
    // A failure shows at once; only a success waits for the minimum time.
    if (!installed) {
        setPhase(Phase::failed);
        return;
    }
    // An attempt begun at 100.0 and answered at 100.5 waits 1.5 seconds more; answered at 103.0 it
    // is ready at once.
    const double wait = attemptStart_ + kMinimumDownloading - clock_.mediaSeconds();
    if (wait <= 0) {
        enterReady(attempt, *installed);
        return;
    }
    downloadTimer_ = scheduleOnce(*this, wait, [this, attempt, pack = *installed] { enterReady(attempt, pack); });
}

// Holds the ready state for kReadyFor before handing over the pack. An install answered after half
// a second thus reaches `done` about 2.9 seconds after its start.
void DownloadCard::enterReady(int attempt, const Pack& installed) {
    if (attempt != attempt_) return;
    setPhase(Phase::ready);
    downloadTimer_ = scheduleOnce(*this, kReadyFor, [this, attempt, installed] {
        if (attempt != attempt_) return;
        // The owner may delete the card from inside `done`.
        const Done done = done_;
        if (done) done(installed);
    });
}

void DownloadCard::runFactsTicker() {
    // Facts come due at 0.45, 3.15 and 5.85 seconds and so on, while the chore first changes at
    // 3.15. The repeating timer takes over the same handle from the one-shot.
    factsTimer_ = scheduleOnce(*this, kFirstFactAfter, [this] {
        revealFact();
        factsTimer_ = scheduleRepeating(*this, kFactEvery, [this] {
            revealFact();
            ++chore_;
            emit choreChanged();
            emit statusChanged();
        });
    });
}

void DownloadCard::revealFact() {
    // Once the facts run out this does nothing, though the ticker goes on for the chores. The
    // bound also keeps the indexing in shownFactTexts within facts_.
    if (shownFacts_ >= static_cast<int>(facts_.size())) return;
    ++shownFacts_;
    emit shownFactsChanged();
}

void DownloadCard::stopInstall() {
    // The ticket is emptied before the call, so an install is never cancelled twice, even if the
    // installer calls back into the card.
    if (auto ticket = std::exchange(ticket_, std::nullopt)) installer_.cancelInstall(*ticket);
}

void DownloadCard::heardFromInstall() {
    if (stalled_) {
        stalled_ = false;
        emit statusChanged();
    }
    // Each report starts the full wait again: one arriving 3 seconds into an attempt moves the
    // stall notice from 10 to 13 seconds.
    stallTimer_.invalidate();
    stallTimer_ = scheduleOnce(*this, kStalledAfter, [this] {
        if (phase_ != Phase::downloading) return;
        stalled_ = true;
        emit statusChanged();
    });
}

void DownloadCard::setPhase(Phase phase) {
    // The stall is cleared before the signals below, so their handlers read a settled state.
    if (phase != Phase::downloading) {
        stallTimer_.invalidate();
        stalled_ = false;
    }
    if (phase == phase_) return;
    phase_ = phase;
    emit phaseChanged();
    // The ring and the status text read phase_ as well, so their signals go out with it.
    emit ringChanged();
    emit statusChanged();
}

QString DownloadCard::phaseName() const {
    switch (phase_) {
    case Phase::downloading:
        return QStringLiteral("downloading");
    case Phase::ready:
        return QStringLiteral("ready");
    case Phase::failed:
        return QStringLiteral("failed");
    }
    return {};
}

// Ready shows a full ring whatever the last report was, as an install answered at once may have
// reported nothing.
double DownloadCard::ringFraction() const { return phase_ == Phase::ready ? 1.0 : progress_.value(); }

QString DownloadCard::percentText() const {
    const QLocale locale;
    // A value of 0.426 shows as 43 followed by the locale's percent sign.
    return locale.toString(progress_.value() * 100, 'f', 0) + locale.percent();
}

QString DownloadCard::packName() const { return QString::fromStdString(pack_.manifest().name); }

QString DownloadCard::tagline() const { return QString::fromStdString(pack_.manifest().tagline.value_or("")); }

QString DownloadCard::photoPath() const {
    const auto photo = pack_.photoPath();
    return photo ? QString::fromStdString(photo->string()) : QString();
}

QString DownloadCard::accessibleName() const { return QStringLiteral("Downloading ") + packName(); }

QStringList DownloadCard::shownFactTexts() const {
    QStringList shown;
    for (int index = 0; index < shownFacts_; ++index) shown << QString::fromStdString(facts_[std::size_t(index)]);
    return shown;
}

QString DownloadCard::eyebrow() const {
    return phase_ == Phase::ready ? QStringLiteral("Welcome home") : QStringLiteral("Bringing your cat home");
}

QString DownloadCard::statusText() const {
    switch (phase_) {
    case Phase::downloading:
        if (stalled_) return QStringLiteral("Stalled: nothing is arriving from the pack server");
        // The chore count grows without wrapping, so the remainder picks the text: 8 of six texts
        // gives index 2, the third.
        return chores()[std::size_t(chore_) % chores().size()];
    case Phase::ready:
        return QStringLiteral("Ready! Say hello to your new friend.");
    case Phase::failed:
        return packName() + QStringLiteral(" couldn't come over. Check your internet connection and try again.");
    }
    return {};
}

// Gives "0:3" for the fourth chore while downloading and "0:3:stalled" once stalled. The chore
// stays in the key during a stall, so the key changes with each tick although the text does not.
QString DownloadCard::statusKey() const {
    return QString::number(static_cast<int>(phase_)) + QLatin1Char(':') + QString::number(chore_) +
           (stalled_ ? QStringLiteral(":stalled") : QString());
}

}  // namespace pelto::choice
