/*
 * Runs each install on its own worker thread and brings the result back to the installer's thread
 * through a queued call. The job map and tickets are touched only on that thread; a job's callers
 * are shared with the worker and need its mutex. A job stays in the map until finish takes it out,
 * so later requests for its id join it, even after a stop was requested.
 */
#include "app/shell/pack_installer.hpp"

#include <mutex>
#include <thread>
#include <vector>

namespace pelto::shell {

struct PackInstaller::Job {
    struct Caller {
        Progress progress;
        Completion completion;
    };

    // Guards `callers` against the worker's progress calls: once cancel()
    // has taken a caller out, its progress callback is never entered again.
    std::mutex mutex;
    std::map<Ticket, Caller> callers;
    // Declared last so it is destroyed first: its destructor joins the thread while the mutex and
    // callers still exist.
    std::jthread worker;

    void reportProgress(double fraction) {
        std::lock_guard lock(mutex);
        for (auto& [ticket, caller] : callers) {
            if (caller.progress) caller.progress(fraction);
        }
    }
};

PackInstaller::PackInstaller(Settle settle, QObject* parent) : QObject(parent), settle_(std::move(settle)) {}

PackInstaller::~PackInstaller() {
    // All workers are asked to stop before the first join, so they wind down side by side and not
    // one after another.
    for (auto& [id, job] : jobs_) job->worker.request_stop();
    // Each worker is joined as its job goes; results it queued are dropped with
    // this object.
    jobs_.clear();
}

PackInstaller::Ticket PackInstaller::install(const PackDownloader& downloader, const std::string& id,
                                             Progress progress, Completion completion) {
    const Ticket ticket = nextTicket_++;
    auto& job = jobs_[id];
    if (job) {
        std::lock_guard lock(job->mutex);
        job->callers.emplace(ticket, Job::Caller{std::move(progress), std::move(completion)});
        return ticket;
    }
    job = std::make_shared<Job>();
    job->callers.emplace(ticket, Job::Caller{std::move(progress), std::move(completion)});
    // A plain pointer, because a shared one could make the worker drop the last reference and join
    // itself. The job outlives its worker, so the pointer stays valid.
    Job* raw = job.get();
    job->worker = std::jthread([this, raw, downloader, id](std::stop_token stop) {
        InstallOutcome outcome;
        try {
            outcome.pack = downloader.install(id, [raw](double fraction) { raw->reportProgress(fraction); }, stop);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        QMetaObject::invokeMethod(this, [this, id, outcome] { finish(id, outcome); }, Qt::QueuedConnection);
    });
    return ticket;
}

void PackInstaller::cancel(Ticket ticket) {
    for (auto& [id, job] : jobs_) {
        std::lock_guard lock(job->mutex);
        // Tickets are unique, so erase succeeds in one job at most, and a ticket that is already
        // gone stops nothing.
        if (job->callers.erase(ticket) && job->callers.empty()) job->worker.request_stop();
    }
}

void PackInstaller::finish(const std::string& id, const InstallOutcome& outcome) {
    const auto found = jobs_.find(id);
    if (found == jobs_.end()) return;
    std::shared_ptr<Job> job = found->second;
    // Removed before any callback runs, so a completion may request the same id again and get a
    // new install.
    jobs_.erase(found);
    // Posting the result was the worker's last step, so this wait is short.
    job->worker.join();
    std::vector<Completion> waiting;
    {
        std::lock_guard lock(job->mutex);
        for (auto& [ticket, caller] : job->callers) waiting.push_back(std::move(caller.completion));
        job->callers.clear();
    }
    if (settle_) settle_(id, outcome, !waiting.empty());
    // Called without the lock and from a separate list, so a completion may call install or cancel
    // freely.
    for (const Completion& completion : waiting) {
        if (completion) completion(outcome);
    }
}

}  // namespace pelto::shell
