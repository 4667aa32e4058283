#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "app/base/clock.hpp"
#include "app/shell/pack_installer.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/pack_downloader.hpp"
#include "pelto_app_export.hpp"

namespace pelto::shell {

// The pack server's base URL: the diagnostic setting when it is set at all
// (an empty text then means no server), else `configured` (the build's URL or
// the bundled pack-server tree). None when the result is empty or not a URL.
std::optional<std::string> chosenPackServerURL(const std::optional<QString>& debugPacksURL,
                                               const std::optional<std::string>& configured);

class Analytics;

// The packs the application offers, installed and preview alike, in id order,
// each id once. Built once per run; afterwards only an install changes it, by
// putting the installed pack in place of its preview.
class PELTO_APP_EXPORT PackCatalogue : public QObject {
    Q_OBJECT

public:
    using DownloaderSource = std::function<std::optional<PackDownloader>()>;

    // `makeDownloader` is asked once, on first need; the clock's steady
    // seconds time installs for their analytics signal. Destroying the
    // catalogue stops every install under way.
    PackCatalogue(std::vector<Pack> packs, DownloaderSource makeDownloader, const Clock& clock, Analytics& analytics,
                  QObject* parent = nullptr);

    const std::vector<Pack>& packs() const { return packs_; }

    // None when no pack server is configured; fixed at first use.
    const std::optional<PackDownloader>& downloader();

    // Installs a preview pack from the pack server; `completion` gets the
    // installed pack or the downloader's error, on the main thread. An
    // installed pack, and the missing-server error, are answered at once,
    // before this returns. `progress` is called on the install's worker
    // thread. While an install of the same id runs, the call joins it.
    PackInstaller::Ticket installPack(const Pack& pack, PackInstaller::Progress progress,
                                      PackInstaller::Completion completion);

    bool isInstalling(const std::string& id) const { return installer_->isInstalling(id); }

    // The caller stops waiting; once nobody waits, the install stops, and a
    // stopped install changes neither the catalogue nor the packs folder.
    void cancelInstall(PackInstaller::Ticket ticket) { installer_->cancel(ticket); }

    // Puts `pack` in place of the entry of its id (an installed pack in place of
    // its preview, or back); nothing when no entry has that id.
    void replace(Pack pack);

signals:
    void packsChanged();

private:
    void settle(const std::string& id, const InstallOutcome& outcome, bool wanted);

    std::vector<Pack> packs_;
    DownloaderSource makeDownloader_;
    std::optional<std::optional<PackDownloader>> downloader_;
    const Clock& clock_;
    Analytics& analytics_;
    std::map<std::string, double> startedAt_;
    PackInstaller* installer_ = nullptr;
};

}  // namespace pelto::shell
