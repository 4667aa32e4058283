/*
 * Lays out packs as a server tree and serves such a tree over loopback HTTP from a background
 * thread, while a test holds, counts or spoils the answers. Each GET reaches serve(), which
 * records it under mutex_, waits there if it is held or hung, and builds the answer after letting
 * the lock go. mutex_ guards the counters, faults and releases that the test's thread shares with
 * the handlers; changed_ signals arrivals, releases and shutdown.
 */
#include "tests/support/pack_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/packs/sha256.hpp"

namespace pelto::testing {

namespace fs = std::filesystem;

namespace {

// A hung request and an endless body give up on their own after this long, so a
// broken client cannot keep a test alive.
constexpr auto kLongestWait = std::chrono::seconds(10);

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    // For an empty file this sets the fail bit on `bytes`, which does no harm: str() still returns
    // an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

// "/tabby/files/ab" counts as a file request, "/tabby/index.json" does not. Only file requests are
// counted and held.
bool isFileRequest(const std::string& path) { return path.find("/files/") != std::string::npos; }

}  // namespace

std::string fileDigest(const fs::path& file) {
    const std::string bytes = readWhole(file);
    Sha256 hash;
    hash.update(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return sha256Hex(hash.finish());
}

PackIndex writePackServerTree(const fs::path& root, const std::string& id, const fs::path& packFolder) {
    PackIndex index{id, {}};
    for (const auto& entry : fs::recursive_directory_iterator(packFolder)) {
        if (!entry.is_regular_file()) continue;
        const std::string digest = fileDigest(entry.path());
        // generic_string() writes forward slashes on every platform, so the index does not depend
        // on where it was made.
        index.files.push_back({fs::relative(entry.path(), packFolder).generic_string(),
                               static_cast<std::int64_t>(entry.file_size()), digest});
        fs::create_directories(root / id / "files");
        // Files are stored under their digest, so two files with equal bytes share one stored copy
        // but keep two index entries. Without overwrite_existing the second copy would throw.
        fs::copy_file(entry.path(), root / id / "files" / digest, fs::copy_options::overwrite_existing);
    }
    // Directory iteration has no fixed order; sorting makes the index repeatable.
    std::sort(index.files.begin(), index.files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    std::ofstream(root / id / "index.json", std::ios::binary) << index.toJSON();
    return index;
}

PackServer::PackServer(fs::path root) : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {
    // An idle kept-alive connection is dropped after a second, which limits how long shutdown
    // waits for it.
    server_->set_keep_alive_timeout(1);
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        serve(request.path, &response);
    });
    // Binding happens before the thread starts, so the port is known, and a failure can throw,
    // while there is no thread to join.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no loopback port for the pack server");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits at most 500 x 2 ms, about one second, for the listener to come up before a test sends
    // requests or the destructor calls stop().
    for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

PackServer::~PackServer() {
    {
        // The flag is set under the lock so that no waiting handler misses it. Handlers must be
        // woken before stop() and join(), or a held request would delay the shutdown by up to
        // kLongestWait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

std::string PackServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

void PackServer::inject(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    // A fault stays in force for every later request to the path; a second one replaces the first.
    faults_[path] = std::move(fault);
}

void PackServer::holdFiles() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void PackServer::release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        // A release is remembered, so it may come before the request does, and it also lets
        // repeated requests for that path through.
        released_.insert(path);
    }
    changed_.notify_all();
}

std::vector<std::string> PackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t PackServer::fileRequestCount() const {
    std::lock_guard lock(mutex_);
    return fileRequests_;
}

bool PackServer::waitForFileRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts arrivals since the server was built, not those in progress, so it returns at once
    // when enough have already come.
    return changed_.wait_for(lock, timeout, [&] { return fileRequests_ >= count; });
}

int PackServer::mostFilesInFlight() const {
    std::lock_guard lock(mutex_);
    return mostFilesInFlight_;
}

// The response comes as void* because the header declares only httplib::Server; it must point to
// an httplib::Response.
void PackServer::serve(const std::string& path, void* opaque) {
    auto& response = *static_cast<httplib::Response*>(opaque);
    const bool file = isFileRequest(path);
    std::optional<Fault> fault;
    {
        std::unique_lock lock(mutex_);
        requests_.push_back(path);
        if (file) {
            ++fileRequests_;
            // The count goes up before it is compared, so two requests held together give a peak
            // of 2.
            mostFilesInFlight_ = std::max(mostFilesInFlight_, ++filesInFlight_);
        }
        changed_.notify_all();
        // Waiting gives up the mutex, so other requests can arrive and be counted meanwhile.
        if (file && holding_)
            changed_.wait_for(lock, kLongestWait, [&] { return stopping_ || released_.count(path) > 0; });
        // Looked up after the hold, so a fault injected while the request is held still applies to
        // it.
        if (auto found = faults_.find(path); found != faults_.end()) fault = found->second;
        if (fault && fault->kind == Fault::Kind::hang)
            changed_.wait_for(lock, kLongestWait, [&] { return stopping_; });
        // The count covers arrival and waiting; reading the file and sending the body come later.
        if (file) --filesInFlight_;
    }

    // relative_path() drops the leading slash. Joining an absolute path would discard root_
    // altogether.
    const fs::path local = root_ / fs::path(path).relative_path();
    std::string body;
    const bool found = path.find("..") == std::string::npos && fs::is_regular_file(local);
    if (found) body = readWhole(local);
    if (!fault) {
        response.status = found ? 200 : 404;
        response.set_content(found ? body : "not found", "application/octet-stream");
        return;
    }
    // With a fault, a missing file no longer means 404: the cases that use `body` just start from
    // an empty one.
    switch (fault->kind) {
        case Fault::Kind::status:
            response.status = fault->status;
            response.set_content("refused", "text/plain");
            return;
        case Fault::Kind::body:
            response.set_content(fault->text, "application/octet-stream");
            return;
        case Fault::Kind::truncated:
            // Subtracting 1 from an empty body's size would wrap round, hence the check.
            response.set_content(body.substr(0, body.empty() ? 0 : body.size() - 1), "application/octet-stream");
            return;
        case Fault::Kind::extended:
            response.set_content(body + "!", "application/octet-stream");
            return;
        case Fault::Kind::endless:
            response.set_chunked_content_provider(
                "application/octet-stream",
                [this, until = std::chrono::steady_clock::now() + kLongestWait](std::size_t, httplib::DataSink& sink) {
                    // Ends only when the client hangs up, so a client that reads on
                    // instead of stopping at the declared size is seen to be slow.
                    static const std::string chunk(64 * 1024, 'x');
                    {
                        // The lock ends before the write, so a slow client does not block other
                        // requests.
                        std::lock_guard lock(mutex_);
                        if (stopping_ || std::chrono::steady_clock::now() > until) {
                            sink.done();
                            return true;
                        }
                    }
                    return sink.write(chunk.data(), chunk.size());
                });
            return;
        case Fault::Kind::hang:
            response.status = 200;
            response.set_content(body, "application/octet-stream");
            return;
        case Fault::Kind::redirect:
            response.set_redirect(fault->text, fault->status);
            return;
        case Fault::Kind::trickle:
            // The provider runs after serve() has returned, so it owns a copy of the body, and
            // `sent` keeps its place between calls. Ten bytes take about half a second.
            response.set_chunked_content_provider(
                "application/octet-stream", [this, body, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    {
                        std::unique_lock lock(mutex_);
                        changed_.wait_for(lock, std::chrono::milliseconds(50), [&] { return stopping_; });
                        // Tested before a byte is read, so an empty body ends on the first call.
                        if (stopping_ || sent == body.size()) {
                            sink.done();
                            return true;
                        }
                    }
                    return sink.write(&body[sent++], 1);
                });
            return;
    }
}

}  // namespace pelto::testing
