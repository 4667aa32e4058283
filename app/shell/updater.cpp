/*
 * Fetches the update feed, compares its version with the running one and hands the outcome to a
 * presenter. The timers and the menu both enter through check and differ only in the mode they
 * pass. That mode travels with the request into the reply's handler, where each outcome becomes a
 * notice, and conclude decides whether it is shown. Both modes share announced_, so a timer does
 * not repeat a version the user has already been told about.
 */
#include "app/shell/updater.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "app/base/timers.hpp"
#include "app/shell/reply_limits.hpp"
#include "app/shell/update_feed.hpp"
#include "app/shell/web_address.hpp"

namespace pelto::shell {

namespace {

// The message for an oversized feed spells out 64 KiB, so the two have to change together.
constexpr qint64 kMaxFeedBytes = 64 * 1024;
// Limits a stretch in which no data moves, not the transfer as a whole.
constexpr int kFeedTimeoutMilliseconds = 15'000;
// However slowly the feed trickles in, a check ends after this many seconds.
constexpr double kFeedDeadline = 15;
constexpr double kFirstCheckDelay = 60;
constexpr double kCheckInterval = 24 * 60 * 60;

UpdateNotice failure(const QString& reason) {
    return {UpdateNotice::Kind::failed, QStringLiteral("Pelto could not check for updates."), reason, std::nullopt};
}

// What the feed says, measured against the running version.
UpdateNotice noticeFor(const UpdateFeed& feed, const QString& currentVersion) {
    const auto current = dottedVersion(currentVersion);
    const auto offered = dottedVersion(feed.version);
    // Only a strictly greater version is news: 1.10.0 against 1.9.3 is, 1.4 against 1.4.0 is not.
    if (current && offered && compareVersions(*offered, *current) > 0) {
        const QUrl page(feed.url, QUrl::StrictMode);
        const QString scheme = page.scheme().toLower();
        const bool webPage = page.isValid() && !page.host().isEmpty() && (scheme == "https" || scheme == "http");
        return {UpdateNotice::Kind::available, QStringLiteral("Pelto %1 is available.").arg(feed.version), feed.notes,
                webPage ? std::optional<QUrl>(page) : std::nullopt};
    }
    return {UpdateNotice::Kind::upToDate, QStringLiteral("Pelto %1 is up to date.").arg(currentVersion), QString(),
            std::nullopt};
}

}  // namespace

std::unique_ptr<Updater> Updater::make(const QString& feedURL, const QString& currentVersion, Presenter present) {
    if (feedURL.isEmpty()) return nullptr;
    auto updater = std::make_unique<Updater>(QUrl(feedURL), currentVersion, std::move(present));
    updater->start();
    return updater;
}

Updater::Updater(QUrl feed, QString currentVersion, Presenter present, QObject* parent)
    : QObject(parent),
      feed_(std::move(feed)),
      currentVersion_(std::move(currentVersion)),
      present_(std::move(present)),
      network_(new QNetworkAccessManager(this)) {
    network_->setCookieJar(nullptr);
}

void Updater::start() {
    scheduleOnce(*this, kFirstCheckDelay, [this] {
        check(Mode::quiet);
        // Set up only when the first timer fires, so the days are counted from the first check and
        // not from the start.
        scheduleRepeating(*this, kCheckInterval, [this] { check(Mode::quiet); });
    });
}

void Updater::checkForUpdates() { check(Mode::answering); }

void Updater::check(Mode mode) {
    if (!isTrustedWebAddress(feed_)) {
        // Even this refusal goes through conclude: the menu hears of it, the schedule stays
        // silent.
        conclude(mode, failure(QStringLiteral("The update feed is not an https address.")), {});
        return;
    }
    QNetworkRequest request(feed_);
    // A redirect may not change the scheme, host or port that were just checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kFeedTimeoutMilliseconds);
    QNetworkReply* reply = network_->get(request);
    const ReplyLimits& limits = ReplyLimits::attach(*reply, kMaxFeedBytes, kFeedDeadline);
    connect(reply, &QNetworkReply::finished, this, [this, reply, &limits, mode] {
        reply->deleteLater();
        // Asked before the error code: an aborted reply reports OperationCanceledError whatever
        // the cause, and a feed that is too large would be described as a late answer.
        if (limits.ending() == ReplyLimits::Ending::oversized) {
            conclude(mode, failure(QStringLiteral("The update feed is larger than 64 KiB.")), {});
            return;
        }
        // Stays 0 when no HTTP answer came, as after a failed name lookup; the reply's own error
        // text is used then. Otherwise the status goes first, so a missing page is reported as
        // status 404.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::OperationCanceledError) {
            conclude(mode, failure(QStringLiteral("The update server did not answer in time.")), {});
        } else if (status != 0 && status != 200) {
            conclude(mode, failure(QStringLiteral("The update server answered with status %1.").arg(status)), {});
        } else if (reply->error() != QNetworkReply::NoError) {
            conclude(mode, failure(reply->errorString()), {});
        } else {
            const auto parsed = parseUpdateFeed(limits.body());
            if (const auto* reason = std::get_if<QString>(&parsed)) {
                conclude(mode, failure(*reason), {});
            } else {
                const auto& feed = std::get<UpdateFeed>(parsed);
                conclude(mode, noticeFor(feed, currentVersion_), feed.version);
            }
        }
    });
}

void Updater::conclude(Mode mode, const UpdateNotice& notice, const QString& version) {
    if (mode == Mode::quiet) {
        // The order of the two tests matters: a version is entered only once the notice is known
        // to be an available one. The first quiet check to find 1.5.0 shows it, the next day's
        // does not.
        if (notice.kind != UpdateNotice::Kind::available || !announced_.insert(version).second) return;
    } else if (notice.kind == UpdateNotice::Kind::available) {
        // Whether the version was new is ignored, since a user who asks gets an answer each time.
        announced_.insert(version);
    }
    if (present_) present_(notice);
}

}  // namespace pelto::shell
