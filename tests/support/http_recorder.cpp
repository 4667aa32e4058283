/*
 * Runs a loopback HTTP server on its own thread, so a test can see what a client sent and script
 * what it gets back. One handler serves GET and POST: it records the request, waits while answers
 * are held, then picks an endless body, a set answer, an empty 200 for a POST, or a 404. Handlers
 * and test share the maps, counters and flags under one mutex, and a condition variable wakes held
 * requests on release or shutdown.
 */
#include "tests/support/http_recorder.hpp"

#include <httplib.h>

#include <optional>
#include <stdexcept>
#include <strings.h>

namespace pelto::testing {

namespace {

// A held request goes on after this time even if nobody releases it, so a forgotten release cannot
// hang a test.
constexpr auto kLongestHold = std::chrono::seconds(10);

}  // namespace

HttpRecorder::HttpRecorder() : server_(std::make_unique<httplib::Server>()) {
    // Idle connections are dropped after one second, which keeps shutdown from waiting long on
    // them.
    server_->set_keep_alive_timeout(1);
    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        Answer answer{404, "not found", "text/plain", {}};
        std::optional<Framing> endless;
        {
            std::unique_lock lock(mutex_);
            // Recorded before the wait, so a test can see a request that is still held.
            requests_.push_back({request.method, request.path, {request.headers.begin(), request.headers.end()}, request.body});
            changed_.notify_all();
            // The wait gives up the mutex, letting other requests, new answers and the release get
            // in. Answers are looked up afterwards, so one set during the hold still counts.
            changed_.wait_for(lock, kLongestHold, [&] { return !holding_ || stopping_; });
            if (auto found = endless_.find(request.path); found != endless_.end()) endless = found->second;
            if (auto found = answers_.find(request.path); found != answers_.end()) {
                answer = found->second;
            } else if (request.method == "POST") {
                answer = {200, "", "text/plain", {}};
            }
        }
        // An endless body wins over a fixed answer set for the same path.
        if (endless) {
            response.status = 200;
            const auto provide = [this](std::size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                {
                    std::lock_guard lock(mutex_);
                    if (stopping_) return false;
                }
                // Written without the mutex, because a slow client can block here while the test
                // reads the counters.
                const bool taken = sink.write(chunk.data(), chunk.size());
                std::lock_guard lock(mutex_);
                if (taken) {
                    endlessBytes_ += chunk.size();
                    return true;
                }
                // Reached only when a write fails; ending because of shutdown returns earlier and
                // is not counted.
                ++hungUp_;
                return false;
            };
            if (*endless == Framing::chunked) {
                response.set_chunked_content_provider("application/octet-stream", provide);
            } else {
                response.set_content_provider("application/octet-stream", provide);
            }
            return;
        }
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        response.set_content(answer.body, answer.contentType);
    };
    server_->Get(R"(/.*)", handle);
    server_->Post(R"(/.*)", handle);
    // Binding happens before the thread starts, so the port is known once the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no loopback port for the recorder");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits at most 500 times 2 ms, about one second, for the server to run.
    for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

HttpRecorder::~HttpRecorder() {
    {
        std::lock_guard lock(mutex_);
        // Set before the server stops: handlers in a hold or an endless body must see it to
        // finish, or the join would wait on them.
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

std::string HttpRecorder::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool HttpRecorder::Request::hasHeader(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        // HTTP header names ignore case, so "content-type" matches "Content-Type".
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return true;
    }
    return false;
}

void HttpRecorder::answer(const std::string& path, int status, std::string body, std::string contentType,
                          Headers headers) {
    std::lock_guard lock(mutex_);
    answers_[path] = {status, std::move(body), std::move(contentType), std::move(headers)};
}

void HttpRecorder::answerEndlessly(const std::string& path, Framing framing) {
    std::lock_guard lock(mutex_);
    endless_[path] = framing;
}

void HttpRecorder::hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void HttpRecorder::releaseAll() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
    }
    changed_.notify_all();
}

// Returns a copy, which the caller can walk while the server goes on recording.
std::vector<HttpRecorder::Request> HttpRecorder::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t HttpRecorder::hungUpCount() const {
    std::lock_guard lock(mutex_);
    return hungUp_;
}

std::size_t HttpRecorder::endlessBytesSent() const {
    std::lock_guard lock(mutex_);
    return endlessBytes_;
}

std::size_t HttpRecorder::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

}  // namespace pelto::testing
