#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pelto {

// Sends small POSTs on a thread of its own and learns each one's status; the
// answers themselves are not wanted. Each answer is taken only up to
// maxAnswerBytes and the connection is hung up past that, so a server that
// answers endlessly costs one small buffer whatever its framing, and the
// caller's thread never waits on the network. The transfer library is opened
// by that thread on the first POST.
class PostSender {
public:
    struct Options {
        std::size_t maxAnswerBytes = 64 * 1024;
        std::chrono::milliseconds connectTimeout{15'000};
        // A POST during which nothing moves for this long fails.
        std::chrono::seconds idleTimeout{15};
        // POSTs beyond this many to one host wait for a connection to free up.
        long connectionsPerHost = 6;
    };

    // Runs on the sender's thread as each POST ends: its id and the answer's
    // status, or 0 when none came (no connection, a time-out, an address that
    // is neither https nor plain http on loopback). Not called for a POST
    // cancelled before it ended, nor once the sender is being destroyed.
    using Finished = std::function<void(std::uint64_t id, int status)>;

    PostSender(Options options, Finished finished);
    // Drops every POST still queued or on its way and waits for the thread at
    // most a second; one still busy then (in a name lookup, say) ends by itself.
    ~PostSender();
    PostSender(const PostSender&) = delete;
    PostSender& operator=(const PostSender&) = delete;

    // Queues `body` for `url`; the id names it in finished() and cancel().
    std::uint64_t post(std::string url, std::string contentType, std::string body);
    void cancel(std::uint64_t id);
    void cancelAll();

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared, const Options& options);
    void wake();

    Options options_;

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    std::uint64_t lastId_ = 0;
};

}  // namespace pelto
