#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/packs/pack_index.hpp"

namespace httplib {
class Server;
}

namespace pelto::testing {

// Writes the pack server's files for the pack in `packFolder`: root/<id>/files/
// <sha256> for every regular file, and root/<id>/index.json listing them sorted
// by path. Returns that index.
PackIndex writePackServerTree(const std::filesystem::path& root, const std::string& id,
                              const std::filesystem::path& packFolder);

// SHA-256 of a file's bytes as 64 lower-case hexadecimal digits.
std::string fileDigest(const std::filesystem::path& file);

// A real HTTP server on a free loopback port that serves a pack server tree:
// GET /<relative path> answers the file root/<relative path>, anything missing
// 404. Faults replace the answer to one request path. Every wait inside is
// bounded, and the destructor releases whatever is still waiting.
class PackServer {
public:
    struct Fault {
        enum class Kind { status, body, truncated, extended, endless, hang, redirect, trickle };
        Kind kind = Kind::status;
        int status = 0;
        std::string text;  // the body for `body`, the location for `redirect`

        static Fault withStatus(int code) { return {Kind::status, code, {}}; }
        static Fault withBody(std::string body) { return {Kind::body, 200, std::move(body)}; }
        static Fault oneByteShort() { return {Kind::truncated, 200, {}}; }
        static Fault withExtraBytes() { return {Kind::extended, 200, {}}; }
        static Fault endlessBody() { return {Kind::endless, 200, {}}; }
        static Fault hanging() { return {Kind::hang, 200, {}}; }
        static Fault redirectTo(std::string location) { return {Kind::redirect, 302, std::move(location)}; }
        // The true body, one byte every 50 ms: steady, so never a stall.
        static Fault trickling() { return {Kind::trickle, 200, {}}; }
    };

    explicit PackServer(std::filesystem::path root);
    ~PackServer();
    PackServer(const PackServer&) = delete;
    PackServer& operator=(const PackServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseURL() const;

    // `path` is the request path, e.g. "/tabby/files/<sha256>".
    void inject(const std::string& path, Fault fault);

    // While held, file requests wait after arriving until released one by one.
    void holdFiles();
    void release(const std::string& path);

    // Request paths in arrival order.
    std::vector<std::string> requests() const;
    std::size_t fileRequestCount() const;
    // Waits until `count` file requests have arrived; false on time-out.
    bool waitForFileRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // The largest number of file requests the server was answering at once.
    int mostFilesInFlight() const;

private:
    void serve(const std::string& path, void* response);

    std::filesystem::path root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool holding_ = false;
    std::set<std::string> released_;
    std::map<std::string, Fault> faults_;
    std::vector<std::string> requests_;
    std::size_t fileRequests_ = 0;
    int filesInFlight_ = 0;
    int mostFilesInFlight_ = 0;
};

}  // namespace pelto::testing
