/*
 * Downloads a numbered batch of files on the calling thread, driving several libcurl easy handles
 * through one multi handle. runTransfers asks `make` for a URL and a sink, start turns them into a
 * configured Running, onWrite passes body bytes to the sink, and outcome judges the end before
 * `finished` is called. A redirect ends its transfer, and a new one takes over the same index and
 * sink once the policy has accepted the target. The transfers share one deadline. The first
 * failure is thrown out of runTransfers, and MultiHandle then drops whatever is still in flight.
 */
#include "core/packs/pack_transfers.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <optional>
#include <vector>

#include "core/packs/curl_library.hpp"
#include "core/packs/pack_download_error.hpp"
#include "core/packs/transport_error.hpp"

namespace pelto {
namespace {

const CurlLibrary& curl() { return CurlLibrary::get(); }

[[noreturn]] void refuse(const std::string& why) { throw TransportError(TransportError::Reason::refused, why); }

struct UrlParts {
    std::string scheme;
    std::string host;
};

// Gives nothing when the text does not parse. No flags are passed, so libcurl does not guess a
// missing scheme and "example.com/x" is rejected.
std::optional<UrlParts> splitURL(const std::string& url) {
    CURLU* handle = curl().url();
    if (handle == nullptr) return std::nullopt;
    std::optional<UrlParts> parts;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl().url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl().url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
        parts = UrlParts{scheme, {}};
        // file: URLs have no host; an absent host reads as an error here.
        if (curl().url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) parts->host = host;
    }
    // Either pointer may still be null after a failed step, which curl_free accepts, so one
    // cleanup serves all paths.
    curl().free(scheme);
    curl().free(host);
    curl().url_cleanup(handle);
    return parts;
}

// Judges the text alone and resolves nothing: a name other than "localhost" is not loopback, even
// if a resolver would map it to 127.0.0.1.
bool isLoopbackHost(std::string host) {
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The transfer library answers "localhost" itself with loopback addresses
    // and never asks a resolver for it.
    if (host == "localhost") return true;
    // A URL keeps an IPv6 host in brackets, which inet_pton does not take: "[::1]" becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

TransferPolicy::Scheme schemeOf(const std::string& url, const std::optional<UrlParts>& parts) {
    if (!parts) refuse("not a usable URL: " + url);
    if (parts->scheme == "https") return TransferPolicy::Scheme::https;
    if (parts->scheme == "file") return TransferPolicy::Scheme::file;
    if (parts->scheme == "http") {
        if (!isLoopbackHost(parts->host)) refuse("plain http is only allowed on loopback: " + url);
        return TransferPolicy::Scheme::http;
    }
    refuse("unsupported scheme: " + url);
}

// Other 3xx codes, such as 304, are not followed; checkHead reports them as a bad response.
bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A redirect's own body is never used; it is read and dropped up to this much so
// that the target becomes known, and anything longer fails the request.
constexpr std::size_t kMaxRedirectBody = 64 * 1024;

// One request in flight: its easy handle, its sink and what went wrong.
struct Running {
    // The number given to `make` and `finished`; a followed redirect keeps it.
    std::size_t index = 0;
    long redirects = 0;
    CURL* easy = nullptr;
    std::unique_ptr<TransferSink> sink;
    // Borrowed from the caller of runTransfers, so the policy must outlive the transfer.
    const TransferPolicy* policy = nullptr;
    bool checkedHead = false;
    // Zero unless the response is a redirect; both onWrite and runTransfers branch on it.
    long redirectStatus = 0;
    std::size_t droppedBytes = 0;
    // Carries an exception from onWrite past libcurl's C frames, until outcome hands it on.
    std::exception_ptr failure;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle must have left the multi handle before this runs; runTransfers and
    // ~MultiHandle both remove it first.
    ~Running() {
        if (easy != nullptr) curl().easy_cleanup(easy);
    }

    // The status is known once the body starts, so an error page never reaches
    // the sink, and a redirect's body is dropped.
    void checkHead() {
        checkedHead = true;
        // A file transfer has no HTTP status, so the test for 200 below would reject it.
        if (policy->scheme() == TransferPolicy::Scheme::file) return;
        long status = 0;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (isRedirectStatus(status)) {
            redirectStatus = status;
            return;
        }
        if (status != 200) throw PackDownloadError::badResponse(static_cast<int>(status));
    }

    // Where a finished redirect leads, resolved against the request's address.
    std::string redirectTarget() const {
        // The string belongs to the easy handle, so a copy is returned. It stays null when the
        // redirect names no location, and that counts as a bad response.
        char* target = nullptr;
        curl().easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target);
        if (target == nullptr) throw PackDownloadError::badResponse(static_cast<int>(redirectStatus));
        return target;
    }

    // Called from C code, which an exception must not cross, so whatever the head check or the
    // sink throws is stored in `failure` and the transfer is stopped by the return value.
    static size_t onWrite(char* data, size_t size, size_t count, void* context) {
        auto* self = static_cast<Running*>(context);
        const size_t length = size * count;
        try {
            if (!self->checkedHead) self->checkHead();
            if (self->redirectStatus != 0) {
                self->droppedBytes += length;
                if (self->droppedBytes > kMaxRedirectBody)
                    throw PackDownloadError::badResponse(static_cast<int>(self->redirectStatus));
                return length;
            }
            self->sink->receive({reinterpret_cast<const std::byte*>(data), length});
            return length;
        } catch (...) {
            self->failure = std::current_exception();
            // For an empty block, 0 would equal the length and read as success, so 1 is returned
            // instead.
            return length == 0 ? 1 : 0;  // any other count stops the transfer
        }
    }
};

class MultiHandle {
public:
    MultiHandle() : multi_(curl().multi_init()) {
        if (multi_ == nullptr) throw TransportError(TransportError::Reason::failed, "no transfer handle");
    }
    ~MultiHandle() {
        // Handles are left here only when runTransfers ends by an exception. They are detached
        // first, then freed, and the multi handle goes last.
        for (auto& running : running_) curl().multi_remove_handle(multi_, running->easy);
        running_.clear();
        curl().multi_cleanup(multi_);
    }
    MultiHandle(const MultiHandle&) = delete;
    MultiHandle& operator=(const MultiHandle&) = delete;

    CURLM* get() const { return multi_; }
    std::vector<std::unique_ptr<Running>>& running() { return running_; }

private:
    CURLM* multi_;
    std::vector<std::unique_ptr<Running>> running_;
};

void setOption(CURLcode code) {
    if (code != CURLE_OK) throw TransportError(TransportError::Reason::failed, curl().easy_strerror(code));
}

[[noreturn]] void timedOut() { throw TransportError(TransportError::Reason::timedOut, "the install took too long"); }

// Matches TransferPolicy::check: a loopback http base may move up to https, but an https base may
// not move down.
const char* protocolsFor(TransferPolicy::Scheme scheme) {
    switch (scheme) {
        case TransferPolicy::Scheme::file: return "file";
        case TransferPolicy::Scheme::http: return "http,https";
        case TransferPolicy::Scheme::https: return "https";
    }
    return "https";
}

// Prepares a transfer without starting it; that happens when `launch` adds it to the multi handle.
// The time left until the shared deadline becomes this transfer's own limit, so a redirect
// followed 590 seconds into a 600 second allowance gets 10 seconds, not a new 600.
std::unique_ptr<Running> start(std::size_t index, const std::string& url, std::unique_ptr<TransferSink> sink,
                               const TransferPolicy& policy, const TransferOptions& options,
                               std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    // Besides being too late, a zero must not reach CURLOPT_TIMEOUT_MS, where it means no limit. A
    // remainder under one millisecond truncates to zero and ends here too.
    if (left <= milliseconds::zero()) timedOut();
    auto running = std::make_unique<Running>();
    running->index = index;
    running->sink = std::move(sink);
    running->policy = &policy;
    running->easy = curl().easy_init();
    if (running->easy == nullptr) throw TransportError(TransportError::Reason::failed, "no transfer handle");
    CURL* easy = running->easy;
    setOption(curl().easy_setopt(easy, CURLOPT_URL, url.c_str()));
    setOption(curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocolsFor(policy.scheme())));
    // Redirects are followed here, not by the library, so that each target is
    // checked before a request goes there.
    setOption(curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    setOption(curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count())));
    setOption(curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count())));
    // A transfer slower than the limit for the whole low-speed time is aborted by libcurl with its
    // time-out code, so outcome reports it as timedOut.
    setOption(curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimit));
    setOption(curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count())));
    setOption(curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    // libcurl keeps this address and the two pointers to the Running below. They stay valid
    // because the object is on the heap and only its unique_ptr moves.
    setOption(curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, running->errorText));
    setOption(curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Running::onWrite));
    setOption(curl().easy_setopt(easy, CURLOPT_WRITEDATA, running.get()));
    setOption(curl().easy_setopt(easy, CURLOPT_PRIVATE, running.get()));
    return running;
}

// Turns a finished transfer into either nothing (success, or a redirect to
// follow) or its failure.
std::exception_ptr outcome(Running& running, CURLcode result) {
    // Comes first because a transfer stopped by onWrite also ends with a libcurl write error,
    // which would hide the real cause.
    if (running.failure) return running.failure;
    try {
        if (result == CURLE_OPERATION_TIMEDOUT)
            throw TransportError(TransportError::Reason::timedOut, curl().easy_strerror(result));
        if (result == CURLE_UNSUPPORTED_PROTOCOL)
            throw TransportError(TransportError::Reason::refused, curl().easy_strerror(result));
        if (result != CURLE_OK) {
            std::string detail = running.errorText[0] != '\0' ? running.errorText : curl().easy_strerror(result);
            throw TransportError(TransportError::Reason::failed, detail);
        }
        if (!running.checkedHead) running.checkHead();  // an empty body never reached onWrite
        // Only a final response completes the sink. After a redirect it has received nothing, so
        // it can serve the next request.
        if (running.redirectStatus == 0) running.sink->complete();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace

TransferPolicy TransferPolicy::forBase(const std::string& baseURL) {
    CurlLibrary::get();  // opens and starts the library on the first transfer
    return TransferPolicy(schemeOf(baseURL, splitURL(baseURL)));
}

void TransferPolicy::check(const std::string& url) const {
    Scheme actual = schemeOf(url, splitURL(url));
    if ((actual == Scheme::file) != (scheme_ == Scheme::file)) refuse("left the server's scheme: " + url);
    if (scheme_ == Scheme::https && actual != Scheme::https) refuse("left https: " + url);
}

// Returns normally once `finished` has run for each index, in order of completion rather than of
// index. The callbacks run on this thread, and an exception from one ends the batch. `limit` must
// be at least 1 for anything to start.
void runTransfers(std::size_t count, std::size_t limit, const std::function<TransferRequest(std::size_t)>& make,
                  const std::function<void(std::size_t, TransferSink&)>& finished, const TransferPolicy& policy,
                  const TransferOptions& options, std::chrono::steady_clock::time_point deadline,
                  std::stop_token stop, const std::function<void()>& polled) {
    CurlLibrary::get();  // opens and starts the library on the first transfer
    // Declared before the stop callback so that it is destroyed after it: the callback's
    // destructor waits for a running call, so a wake-up cannot touch a freed handle.
    MultiHandle multi;
    // A stop request wakes the poll at once instead of after its time-out.
    std::stop_callback wake(stop, [&multi] { curl().multi_wakeup(multi.get()); });
    auto& running = multi.running();
    // The list owns the transfer before libcurl sees it. If adding fails it is taken out again, so
    // ~MultiHandle detaches only handles that were added.
    const auto launch = [&](std::unique_ptr<Running> transfer) {
        running.push_back(std::move(transfer));
        if (curl().multi_add_handle(multi.get(), running.back()->easy) != CURLM_OK) {
            running.pop_back();
            throw TransportError(TransportError::Reason::failed, "could not start a transfer");
        }
    };
    std::size_t next = 0;
    std::size_t done = 0;
    while (done < count) {
        if (stop.stop_requested()) throw TransportError(TransportError::Reason::cancelled, "cancelled");
        if (std::chrono::steady_clock::now() >= deadline) timedOut();
        while (next < count && running.size() < limit) {
            TransferRequest request = make(next);
            launch(start(next, request.url, std::move(request.sink), policy, options, deadline));
            ++next;
        }
        int stillRunning = 0;
        if (CURLMcode code = curl().multi_perform(multi.get(), &stillRunning); code != CURLM_OK)
            throw TransportError(TransportError::Reason::failed, curl().multi_strerror(code));
        int queued = 0;
        bool progressed = false;
        while (CURLMsg* message = curl().multi_info_read(multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Running* raw = nullptr;
            curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied now, because the message does not survive the removal of its handle on the
            // next line.
            const CURLcode result = message->data.result;
            curl().multi_remove_handle(multi.get(), raw->easy);
            auto found = std::find_if(running.begin(), running.end(), [raw](const auto& r) { return r.get() == raw; });
            // Taken off the list before anything below can throw, so the detached handle is freed
            // once, by `ended`.
            std::unique_ptr<Running> ended = std::move(*found);
            running.erase(found);
            if (std::exception_ptr failure = outcome(*ended, result)) std::rethrow_exception(failure);
            progressed = true;
            if (ended->redirectStatus != 0) {
                const std::string target = ended->redirectTarget();
                policy.check(target);
                // With a maximum of 5, the counts 0 to 4 are followed and the sixth redirect
                // fails.
                if (ended->redirects >= options.maxRedirects)
                    throw TransportError(TransportError::Reason::failed, "too many redirects");
                auto followed = start(ended->index, target, std::move(ended->sink), policy, options, deadline);
                followed->redirects = ended->redirects + 1;
                launch(std::move(followed));
                // The index is not done yet; its successor has taken the slot just freed, so
                // `limit` still holds.
                continue;
            }
            finished(ended->index, *ended->sink);
            ++done;
        }
        if (polled) polled();
        // After progress the loop goes round at once, to fill free slots and drive newly added
        // transfers.
        if (!progressed && done < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The added 1 makes up for truncation: 0.4 ms left gives 1 rather than a busy loop of
            // zero waits. The upper bound brings `polled` round about once a second even when
            // nothing arrives.
            const int wait = static_cast<int>(std::clamp<std::int64_t>(left.count() + 1, 1, 1000));
            if (CURLMcode code = curl().multi_poll(multi.get(), nullptr, 0, wait, nullptr); code != CURLM_OK)
                throw TransportError(TransportError::Reason::failed, curl().multi_strerror(code));
        }
    }
}

std::chrono::steady_clock::time_point TransferOptions::installDeadline(std::chrono::steady_clock::time_point start,
                                                                       std::int64_t bytes) const {
    // A rate of zero or less counts as 1 byte a second, which avoids a division by zero.
    const std::int64_t rate = std::max<std::int64_t>(installRate, 1);
    // Both terms are capped far below the range of milliseconds in 64 bits.
    const std::int64_t sizeMs = std::clamp<std::int64_t>(bytes, 0, std::int64_t{1} << 40) * 1000 / rate;
    // The fixed time plus the time the bytes need at that rate, up to the longest install. At
    // 500000 bytes a second, 256 MiB adds 268435456 * 1000 / 500000 = 536870 ms.
    return start + std::min<std::chrono::milliseconds>(installTime + std::chrono::milliseconds(sizeMs), longestInstall);
}

// Works on bytes, so UTF-8 text is encoded piece by piece: "a é" becomes "a%20%C3%A9". A "/"
// becomes "%2F", which keeps the text one segment, and "%" becomes "%25", so encoding twice
// changes the result.
std::string percentEncodedSegment(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    // Unsigned, because a byte such as 0xC3 could be negative as a plain char and the shift below
    // would index before the digits.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 0x0F];
        }
    }
    return encoded;
}

}  // namespace pelto
