#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/packs/pack.hpp"
#include "core/packs/pack_index.hpp"
#include "core/packs/pack_transfers.hpp"

namespace pelto {

// The client of the pack server: fetches a pack's index and files, verifies
// every file's size and SHA-256, assembles the pack in a private staging folder,
// validates it and only then puts it in place of the installed copy.
//
// It keeps no state between calls, so installs may run at once on one value.
// Errors: PackDownloadError, PackError from the loader, TransportError, and
// std::filesystem::filesystem_error, each passed on unchanged.
class PackDownloader {
public:
    // Checks nothing: an unusable base URL fails each request instead.
    PackDownloader(std::string baseURL, std::filesystem::path packsFolder, TransferOptions session = {});

    const std::string& baseURL() const { return baseURL_; }
    const std::filesystem::path& packsFolder() const { return packsFolder_; }
    const TransferOptions& session() const { return session_; }

    // The checked index of pack `id`, fetched within the session's installTime.
    PackIndex index(std::string_view id, std::stop_token stop = {}) const;

    // Installs pack `id` into packsFolder/<id> and returns it freshly loaded
    // from there. Blocks the calling thread, which should be a worker: the
    // transfers run in it, at most four at once, started in index order.
    // `progress` is called in this thread, one call at a time: 0 once the files
    // start, then bytes received over bytes total as they arrive and after each
    // file, never going down. A stop request cancels the transfers in flight
    // (TransportError cancelled) until every file is in, and so does the
    // session's install deadline (TransportError timedOut). Before the swap
    // every frame of every variant is decoded in full, so a pack that cannot
    // start is refused (PackError) like any other failure. Every failure
    // leaves the installed copy as it was.
    Pack install(std::string_view id, const std::function<void(double)>& progress, std::stop_token stop = {}) const;

private:
    PackIndex index(std::string_view id, std::chrono::steady_clock::time_point deadline, std::stop_token stop) const;
    std::string url(std::string_view id, std::string_view tail) const;

    std::string baseURL_;
    std::filesystem::path packsFolder_;
    TransferOptions session_;
};

}  // namespace pelto
