#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "core/packs/pack.hpp"
#include "core/packs/pack_downloader.hpp"
#include "pelto_app_export.hpp"

namespace pelto::shell {

// What an install ended with: the freshly loaded pack, or the downloader's
// error exactly as it was thrown.
struct InstallOutcome {
    std::optional<Pack> pack;
    std::exception_ptr error;
};

// Runs the blocking pack downloader on worker threads, one install per pack id:
// a second request for an id already on its way joins that install instead of
// racing it on the same folders, and every caller gets the result. Results
// come back on the main thread. Destroying the installer stops every install
// and waits for its worker.
class PELTO_APP_EXPORT PackInstaller : public QObject {
    Q_OBJECT

public:
    using Ticket = std::uint64_t;
    // Called on the worker thread, one call at a time, never after its caller
    // cancelled; it must not wait for the main thread.
    using Progress = std::function<void(double)>;
    using Completion = std::function<void(const InstallOutcome&)>;
    // Runs once per install on the main thread before the callers hear of it;
    // `wanted` is false when every caller cancelled.
    using Settle = std::function<void(const std::string& id, const InstallOutcome& outcome, bool wanted)>;

    explicit PackInstaller(Settle settle, QObject* parent = nullptr);
    ~PackInstaller() override;

    bool isInstalling(const std::string& id) const { return jobs_.count(id) > 0; }

    // Starts installing `id` with `downloader`, or joins the install under way.
    Ticket install(const PackDownloader& downloader, const std::string& id, Progress progress, Completion completion);

    // The caller no longer waits: its callbacks are never called again. When
    // nobody waits any more, the install is stopped.
    void cancel(Ticket ticket);

private:
    struct Job;

    void finish(const std::string& id, const InstallOutcome& outcome);

    Settle settle_;
    Ticket nextTicket_ = 1;
    std::map<std::string, std::shared_ptr<Job>> jobs_;
};

}  // namespace pelto::shell
