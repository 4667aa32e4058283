/*
 * Keeps the list of packs and swaps a preview for the full pack once its install succeeds.
 * installPack answers at once when nothing needs downloading or no server is set, and otherwise
 * hands the work to the installer. The installer reports back through settle, which updates the
 * list before the callers' completions run, so they already see the new pack.
 */
#include "app/shell/pack_catalogue.hpp"

#include <algorithm>

#include <QUrl>

#include "app/shell/analytics.hpp"
#include "core/packs/pack_download_error.hpp"

namespace pelto::shell {

std::optional<std::string> chosenPackServerURL(const std::optional<QString>& debugPacksURL,
                                               const std::optional<std::string>& configured) {
    const QString text = debugPacksURL ? *debugPacksURL : QString::fromStdString(configured.value_or(""));
    const QUrl url(text, QUrl::StrictMode);
    // A bare path such as packs/dir parses as a valid relative URL, so the scheme is checked as
    // well.
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return text.toStdString();
}

PackCatalogue::PackCatalogue(std::vector<Pack> packs, DownloaderSource makeDownloader, const Clock& clock,
                             Analytics& analytics, QObject* parent)
    : QObject(parent),
      packs_(std::move(packs)),
      makeDownloader_(std::move(makeDownloader)),
      clock_(clock),
      analytics_(analytics),
      installer_(new PackInstaller([this](const std::string& id, const InstallOutcome& outcome,
                                          bool wanted) { settle(id, outcome, wanted); },
                                   this)) {}

const std::optional<PackDownloader>& PackCatalogue::downloader() {
    // The outer optional records that the source was asked, the inner one holds its answer. An
    // answer of no downloader is therefore kept too, and the source is not asked again.
    if (!downloader_) downloader_ = makeDownloader_();
    return *downloader_;
}

PackInstaller::Ticket PackCatalogue::installPack(const Pack& pack, PackInstaller::Progress progress,
                                                 PackInstaller::Completion completion) {
    if (!pack.isPreview()) {
        completion(InstallOutcome{pack, nullptr});
        // The installer's tickets start at 1, so cancelling 0 matches no caller.
        return 0;
    }
    const auto& server = downloader();
    if (!server) {
        completion(InstallOutcome{std::nullopt, std::make_exception_ptr(PackDownloadError::badResponse(0))});
        return 0;
    }
    // Noted before the install starts, and not again for a caller who joins, so the time runs from
    // the first request.
    if (!installer_->isInstalling(pack.id())) startedAt_[pack.id()] = clock_.mediaSeconds();
    return installer_->install(*server, pack.id(), std::move(progress), std::move(completion));
}

void PackCatalogue::replace(Pack pack) {
    const auto entry = std::find_if(packs_.begin(), packs_.end(), [&](const Pack& kept) { return kept.id() == pack.id(); });
    if (entry == packs_.end()) return;
    *entry = std::move(pack);
    emit packsChanged();
}

void PackCatalogue::settle(const std::string& id, const InstallOutcome& outcome, bool wanted) {
    const double started = startedAt_[id];
    // Dropped before the failure check, so a failed install leaves no start time behind.
    startedAt_.erase(id);
    if (!outcome.pack) return;
    // The folder now holds the full pack even when nobody waits for it any
    // more, so the catalogue follows it either way.
    replace(*outcome.pack);
    if (!wanted) return;
    // Whole seconds, cut off and not rounded: 12.9 is sent as 12.
    const auto seconds = static_cast<long long>(clock_.mediaSeconds() - started);
    analytics_.send(QStringLiteral("pack.downloaded"), {{QStringLiteral("pack"), QString::fromStdString(id)},
                                                         {QStringLiteral("seconds"), QString::number(seconds)}});
}

}  // namespace pelto::shell
