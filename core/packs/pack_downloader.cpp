/*
 * Fetches a pack's index, downloads the files it lists into a staging folder and swaps the result
 * into the packs folder. install() obtains the checked index first, then gives runTransfers() one
 * callback that makes the request and sink for a file and another that books a finished file. The
 * staged copy must load, carry the requested id and decode in full before the swap, which runs
 * under a folder lock.
 */
#include "core/packs/pack_downloader.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "core/packs/pack_download_error.hpp"
#include "core/packs/pack_download_sinks.hpp"
#include "core/packs/pack_staging.hpp"
#include "core/packs/transport_error.hpp"

namespace pelto {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTransfersInFlight = 4;

// The id becomes a folder name, a removal target and part of every URL, so it
// is checked before anything touches the disk or the network.
void requireSafeID(std::string_view id) {
    if (!isSafePackId(id)) throw PackDownloadError::invalidIndex();
}

// Looks at the characters only, so an empty text passes; the length of 64 is checked by
// isValidIndex().
bool isHexDigest(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// Builds every variant's clips once, as starting a pet would, and drops them.
void requireEveryFrameDecodes(const Pack& pack, std::stop_token stop) {
    for (const Manifest::Variant& variant : pack.manifest().variants) {
        // Looked at between variants, so a stop request that comes in the middle of one waits
        // until that variant is built.
        if (stop.stop_requested()) throw TransportError(TransportError::Reason::cancelled, "cancelled");
        static_cast<void>(pack.animations(variant.id, std::nullopt));
    }
    static_cast<void>(pack.reactEffect());
}

}  // namespace

PackDownloader::PackDownloader(std::string baseURL, fs::path packsFolder, TransferOptions session)
    : baseURL_(std::move(baseURL)), packsFolder_(std::move(packsFolder)), session_(session) {}

// A base ending in `/p//` with id `cat` and tail `/index.json` ends in `/p/cat/index.json`. The
// tail is appended as it stands, so callers must encode any part of it that needs it.
std::string PackDownloader::url(std::string_view id, std::string_view tail) const {
    std::string base = baseURL_;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + percentEncodedSegment(id) + std::string(tail);
}

PackIndex PackDownloader::index(std::string_view id, std::stop_token stop) const {
    return index(id, std::chrono::steady_clock::now() + session_.installTime, stop);
}

PackIndex PackDownloader::index(std::string_view id, std::chrono::steady_clock::time_point deadline,
                                std::stop_token stop) const {
    requireSafeID(id);
    const TransferPolicy policy = TransferPolicy::forBase(baseURL_);
    std::string body;
    // The body is copied out in the second callback because the sink is owned by the transfer, not
    // by this function. The cast holds since the first callback makes nothing but an
    // IndexBodySink.
    runTransfers(
        1, 1, [&](std::size_t) { return TransferRequest{url(id, "/index.json"), std::make_unique<IndexBodySink>(kMaxPackIndexBytes)}; },
        [&](std::size_t, TransferSink& sink) { body = static_cast<IndexBodySink&>(sink).body(); }, policy, session_,
        deadline, stop);
    PackIndex index = PackIndex::fromJSON(body);
    // install() relies on this check: clean, unique relative paths are what let it join each one
    // to the staging folder.
    if (index.id != id || !isValidIndex(index)) throw PackDownloadError::invalidIndex();
    return index;
}

Pack PackDownloader::install(std::string_view id, const std::function<void(double)>& progress,
                             std::stop_token stop) const {
    const auto started = std::chrono::steady_clock::now();
    // Must come before the staging folder is made, because index() is what checks the id. Sharing
    // `started` makes the time spent on the index count against the install deadline too.
    const PackIndex packIndex = index(id, started + session_.installTime, stop);
    const TransferPolicy policy = TransferPolicy::forBase(baseURL_);
    StagingFolder staging(packsFolder_, id);

    const auto report = [&progress](double value) {
        // Calling an empty std::function would throw, so a caller may pass one to go without
        // progress.
        if (progress) progress(value);
    };
    report(0);
    // At least 1, because an index whose files are all empty is valid and would otherwise divide
    // by zero.
    const double total = static_cast<double>(std::max<std::int64_t>(packIndex.size(), 1));
    std::int64_t done = 0;
    // Bytes of files still arriving count too, so a large file shows its way
    // in and a stalled one shows as standing still.
    std::map<std::size_t, const VerifiedFileSink*> arriving;
    std::int64_t reported = 0;
    // With 100 bytes in finished files and two more files at 30 and 20, `arrived` is 150; a call
    // that finds the same sum again reports nothing.
    const auto reportArrived = [&] {
        std::int64_t arrived = done;
        for (const auto& [i, sink] : arriving) arrived += sink->bytesWritten();
        if (arrived == reported) return;
        reported = arrived;
        report(static_cast<double>(arrived) / total);
    };
    const auto& files = packIndex.files;
    runTransfers(
        files.size(), kTransfersInFlight,
        [&](std::size_t i) -> TransferRequest {
            const PackIndex::File& file = files[i];
            // The digest is also the file's name in the URL, so a malformed one is refused before
            // a part file or request exists.
            if (!isHexDigest(file.sha256)) throw PackDownloadError::corrupt(file.path);
            auto sink = std::make_unique<VerifiedFileSink>(file, staging.partTemplate(), staging.path() / file.path);
            // A borrowed pointer: moving the unique_ptr into the request leaves the sink at the
            // same address, and the entry is erased once the file is finished.
            arriving[i] = sink.get();
            return {url(id, "/files/" + percentEncodedSegment(file.sha256)), std::move(sink)};
        },
        [&](std::size_t i, TransferSink& sink) {
            arriving.erase(i);
            done += static_cast<VerifiedFileSink&>(sink).bytesWritten();
            reported = done;
            report(static_cast<double>(done) / total);
        },
        policy, session_, session_.installDeadline(started, packIndex.size()), stop, reportArrived);

    const Pack staged = Pack::load(staging.path(), false);
    if (staged.id() != id) throw PackDownloadError::invalidIndex();
    // Loading probes only the images' headers; a frame that cannot be decoded
    // in full would install a character that never starts.
    requireEveryFrameDecodes(staged, stop);

    const fs::path destination = packsFolder_ / std::string(id);
    fs::create_directories(packsFolder_);
    std::optional<Pack> installed;
    // Two installs of one id would otherwise interleave their swaps.
    const FolderLock turn(staging.path().parent_path());
    // The reload runs inside the swap, so a pack that fails to load from its final place throws
    // through replaceFolder() and not after it has returned.
    replaceFolder(staging.path(), destination, staging.asidePath(),
                  [&] { installed = Pack::load(destination, false); });
    // Relies on replaceFolder() having run the callback, which is what fills `installed`.
    return std::move(*installed);
}

}  // namespace pelto
