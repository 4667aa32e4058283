#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>

namespace pelto {

// How the downloader talks to the network; the caller's to choose, like a URL
// session's configuration. The defaults suit a desktop on an ordinary line.
struct TransferOptions {
    std::chrono::milliseconds connectTimeout{15'000};
    // A transfer slower than lowSpeedLimit bytes per second for lowSpeedTime is
    // dropped as timed out, so a stalled or trickling server cannot hold an
    // install for ever.
    long lowSpeedLimit = 1024;
    std::chrono::seconds lowSpeedTime{30};
    long maxRedirects = 5;
    // A server that trickles just above the low-speed limit could still hold an
    // install for hours, so each install has an overall deadline: installTime
    // (all the index may take), plus the declared size at installRate bytes per
    // second, but never more than longestInstall whatever size the server
    // declares. Past it the install fails with TransportError(timedOut).
    std::chrono::milliseconds installTime{60'000};
    long installRate = 8 * 1024;
    std::chrono::milliseconds longestInstall{10 * 60'000};

    // When an install that starts at `start` and declares `bytes` must end.
    std::chrono::steady_clock::time_point installDeadline(std::chrono::steady_clock::time_point start,
                                                          std::int64_t bytes) const;
};

// Which addresses a pack server may use, fixed by its base URL: https anywhere,
// plain http only on a loopback host (a swappable index would make the digests
// worthless), and file: only when the base itself is a file: URL.
class TransferPolicy {
public:
    enum class Scheme { file, http, https };

    // Throws TransportError(refused) for a base URL outside these rules.
    static TransferPolicy forBase(const std::string& baseURL);

    Scheme scheme() const { return scheme_; }
    // Throws TransportError(refused) unless `url` keeps to the rules; used on
    // every redirect target before it is followed.
    void check(const std::string& url) const;

private:
    explicit TransferPolicy(Scheme scheme) : scheme_(scheme) {}
    Scheme scheme_;
};

// The receiving end of one GET. Either function may throw to fail the transfer;
// that exception is what the transfer fails with.
class TransferSink {
public:
    virtual ~TransferSink() = default;
    // The next piece of a body whose status was 200 (or that came from a file).
    virtual void receive(std::span<const std::byte> bytes) = 0;
    // The whole body has arrived.
    virtual void complete() = 0;
};

struct TransferRequest {
    std::string url;
    std::unique_ptr<TransferSink> sink;
};

// Runs `count` GETs in the calling thread through one multi handle. Request i
// is made by make(i) when it starts; requests start in index order with at most
// `limit` in flight. finished(i, sink) runs in the calling thread as each one
// completes, in completion order. A status other than 200 fails a request with
// PackDownloadError::badResponse before any of its body reaches the sink. A
// redirect is followed only after its target passes the policy, so no request
// goes where the policy forbids. The first failure ends every other transfer
// and is rethrown; a stop request does the same with TransportError(cancelled),
// and passing the deadline with TransportError(timedOut). `polled`, when
// given, runs in the calling thread after every round of receiving or waiting
// (at least once a second), so the caller can follow bytes as they arrive.
void runTransfers(std::size_t count, std::size_t limit, const std::function<TransferRequest(std::size_t)>& make,
                  const std::function<void(std::size_t, TransferSink&)>& finished, const TransferPolicy& policy,
                  const TransferOptions& options, std::chrono::steady_clock::time_point deadline,
                  std::stop_token stop, const std::function<void()>& polled = {});

// Percent-encodes everything but the unreserved characters, so a text always
// stays one path segment of a URL.
std::string percentEncodedSegment(std::string_view text);

}  // namespace pelto
