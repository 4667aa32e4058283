#include "core/packs/post_sender.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <vector>

#include "core/packs/curl_library.hpp"
#include "core/packs/pack_transfers.hpp"

namespace pelto {

struct PostSender::Shared {
    struct Queued {
        std::uint64_t id;
        std::string url;
        std::string contentType;
        std::string body;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Queued> queued;
    std::vector<std::uint64_t> cancelled;
    bool cancelAll = false;
    bool stopping = false;
    bool exited = false;
    // The worker's multi handle while it has one, for waking its poll.
    CURLM* multi = nullptr;
    Finished finished;

    void report(std::uint64_t id, int status) {
        const std::lock_guard lock(mutex);
        if (finished) finished(id, status);
    }
};

namespace {

const CurlLibrary& curl() { return CurlLibrary::get(); }

// One POST on its way. The body and headers live here as long as the
// transfer, since the library reads them while it sends.
struct Post {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::size_t taken = 0;
    std::size_t cap = 0;
    bool overCap = false;

    Post() = default;
    Post(const Post&) = delete;
    Post& operator=(const Post&) = delete;
    ~Post() {
        if (easy != nullptr) curl().easy_cleanup(easy);
        if (headers != nullptr) curl().slist_free_all(headers);
    }

    static size_t onWrite(char*, size_t size, size_t count, void* context) {
        auto* self = static_cast<Post*>(context);
        const size_t length = size * count;
        self->taken += length;
        if (self->taken <= self->cap) return length;
        self->overCap = true;
        return length == 0 ? 1 : 0;  // any other count stops the transfer
    }

    // The answer's status once the transfer has ended, 0 when none came. An
    // answer cut off at the cap was still an answer.
    int status(CURLcode result) const {
        if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && overCap)) return 0;
        long code = 0;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return static_cast<int>(code);
    }
};

// The protocol an address may use, or nullptr when it is not one to send to:
// https anywhere, plain http only on loopback, never a file.
const char* protocolFor(const std::string& url) {
    try {
        switch (TransferPolicy::forBase(url).scheme()) {
            case TransferPolicy::Scheme::https: return "https";
            case TransferPolicy::Scheme::http: return "http";
            case TransferPolicy::Scheme::file: return nullptr;
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

// A ready transfer, or nullptr when the POST cannot be made.
std::unique_ptr<Post> makePost(std::uint64_t id, const std::string& url, const std::string& contentType,
                               std::string body, const PostSender::Options& options) {
    const char* protocol = protocolFor(url);
    if (protocol == nullptr) return nullptr;
    auto post = std::make_unique<Post>();
    post->id = id;
    post->body = std::move(body);
    post->cap = options.maxAnswerBytes;
    post->easy = curl().easy_init();
    if (post->easy == nullptr) return nullptr;
    const std::string type = "Content-Type: " + contentType;
    // An empty Expect keeps the library from waiting for a go-ahead the
    // collector may never send.
    for (const char* header : {type.c_str(), "Expect:"}) {
        curl_slist* longer = curl().slist_append(post->headers, header);
        if (longer == nullptr) return nullptr;
        post->headers = longer;
    }
    CURL* easy = post->easy;
    bool set = true;
    const auto option = [&](CURLcode code) { set = set && code == CURLE_OK; };
    option(curl().easy_setopt(easy, CURLOPT_URL, url.c_str()));
    option(curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocol));
    option(curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    option(curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    option(curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count())));
    option(curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L));
    option(curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.idleTimeout.count())));
    option(curl().easy_setopt(easy, CURLOPT_HTTPHEADER, post->headers));
    option(curl().easy_setopt(easy, CURLOPT_POSTFIELDS, post->body.data()));
    option(curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->body.size())));
    option(curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Post::onWrite));
    option(curl().easy_setopt(easy, CURLOPT_WRITEDATA, post.get()));
    option(curl().easy_setopt(easy, CURLOPT_PRIVATE, post.get()));
    return set ? std::move(post) : nullptr;
}

}  // namespace

PostSender::PostSender(Options options, Finished finished)
    : options_(options), shared_(std::make_shared<Shared>()) {
    shared_->finished = std::move(finished);
}

PostSender::~PostSender() {
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->finished = nullptr;
    if (shared_->multi != nullptr) curl().multi_wakeup(shared_->multi);
    shared_->changed.notify_all();
    if (!worker_.joinable()) return;
    const bool exited = shared_->changed.wait_for(lock, std::chrono::seconds(1), [this] { return shared_->exited; });
    lock.unlock();
    // The thread holds the shared state itself, so leaving it behind is safe.
    if (exited) {
        worker_.join();
    } else {
        worker_.detach();
    }
}

std::uint64_t PostSender::post(std::string url, std::string contentType, std::string body) {
    const std::uint64_t id = ++lastId_;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->queued.push_back({id, std::move(url), std::move(contentType), std::move(body)});
    }
    if (!worker_.joinable()) worker_ = std::thread([shared = shared_, options = options_] { run(shared, options); });
    wake();
    return id;
}

void PostSender::cancel(std::uint64_t id) {
    {
        const std::lock_guard lock(shared_->mutex);
        // One not yet taken by the thread is simply never started.
        if (std::erase_if(shared_->queued, [id](const Shared::Queued& queued) { return queued.id == id; }) > 0) return;
        shared_->cancelled.push_back(id);
    }
    wake();
}

void PostSender::cancelAll() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->queued.clear();
        shared_->cancelled.clear();
        shared_->cancelAll = true;
    }
    wake();
}

void PostSender::wake() {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->multi != nullptr) curl().multi_wakeup(shared_->multi);
    shared_->changed.notify_all();
}

void PostSender::run(const std::shared_ptr<Shared>& shared, const Options& options) {
    CURLM* multi = nullptr;
    try {
        multi = curl().multi_init();
    } catch (const std::exception&) {
        // Without the library every POST fails, as one without a network would.
    }
    if (multi != nullptr) {
        curl().multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, options.connectionsPerHost);
    }
    std::map<CURL*, std::unique_ptr<Post>> running;
    const auto limit = static_cast<std::size_t>(std::max(1L, options.connectionsPerHost));
    const auto drop = [&](CURL* easy) {
        curl().multi_remove_handle(multi, easy);
        running.erase(easy);
    };
    while (true) {
        std::deque<Shared::Queued> fresh;
        std::vector<std::uint64_t> cancelled;
        bool cancelAll = false;
        {
            std::unique_lock lock(shared->mutex);
            if (multi == nullptr) {
                shared->changed.wait(lock, [&] { return shared->stopping || !shared->queued.empty(); });
            }
            if (shared->stopping) break;
            shared->multi = multi;
            // No more are handed to the library than it may run at once: the
            // rest wait in the queue, where a cancel reaches them before this
            // thread could start one.
            while (running.size() + fresh.size() < limit && !shared->queued.empty()) {
                fresh.push_back(std::move(shared->queued.front()));
                shared->queued.pop_front();
            }
            cancelled.swap(shared->cancelled);
            std::swap(cancelAll, shared->cancelAll);
        }
        // Everything queued before the cancel is gone already; what is
        // fresh came after it.
        if (cancelAll) {
            while (!running.empty()) drop(running.begin()->first);
        }
        for (const std::uint64_t id : cancelled) {
            const auto found = std::find_if(running.begin(), running.end(), [id](const auto& entry) { return entry.second->id == id; });
            if (found != running.end()) drop(found->first);
        }
        for (Shared::Queued& queued : fresh) {
            std::unique_ptr<Post> post;
            if (multi != nullptr) post = makePost(queued.id, queued.url, queued.contentType, std::move(queued.body), options);
            if (post == nullptr || curl().multi_add_handle(multi, post->easy) != CURLM_OK) {
                shared->report(queued.id, 0);
                continue;
            }
            CURL* easy = post->easy;
            running.emplace(easy, std::move(post));
        }
        if (multi == nullptr) continue;

        int stillRunning = 0;
        curl().multi_perform(multi, &stillRunning);
        int queuedMessages = 0;
        while (CURLMsg* message = curl().multi_info_read(multi, &queuedMessages)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = running.find(message->easy_handle);
            if (found == running.end()) continue;
            const int status = found->second->status(message->data.result);
            const std::uint64_t id = found->second->id;
            drop(message->easy_handle);
            shared->report(id, status);
        }
        {
            // A connection came free for a POST that waits.
            const std::lock_guard lock(shared->mutex);
            if (!shared->queued.empty() && running.size() < limit) continue;
        }
        // Woken at once by a new POST, a cancel or the end.
        curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    {
        const std::lock_guard lock(shared->mutex);
        shared->multi = nullptr;
    }
    while (!running.empty()) drop(running.begin()->first);
    if (multi != nullptr) curl().multi_cleanup(multi);
    const std::lock_guard lock(shared->mutex);
    shared->exited = true;
    shared->changed.notify_all();
}

}  // namespace pelto
