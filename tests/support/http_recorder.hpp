#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace pelto::testing {

// A real HTTP server on a free loopback port that records every request and
// answers each path with what the test set (404 otherwise; 200 with an empty
// body for any POST). A collector of analytics signals and an update feed in
// one. Every wait inside is bounded, and the destructor releases whatever is
// still waiting.
class HttpRecorder {
public:
    struct Request {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> headers;
        std::string body;

        bool hasHeader(const std::string& name) const;
    };

    HttpRecorder();
    ~HttpRecorder();
    HttpRecorder(const HttpRecorder&) = delete;
    HttpRecorder& operator=(const HttpRecorder&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseURL() const;
    std::string url(const std::string& path) const { return baseURL() + path; }

    using Headers = std::multimap<std::string, std::string>;

    void answer(const std::string& path, int status, std::string body, std::string contentType = "application/json",
                Headers headers = {});

    // How an endless body is framed: in HTTP chunks, or as plain bytes that
    // end only when the connection closes.
    enum class Framing { chunked, untilClose };
    // Answers the path with 200 and a body that never ends: 64 KiB at a time
    // as fast as the client takes them, until it hangs up or the recorder
    // closes.
    void answerEndlessly(const std::string& path, Framing framing = Framing::chunked);
    // Endless answers whose client hung up.
    std::size_t hungUpCount() const;
    // The bytes of endless bodies the client has taken from the socket so far
    // (what the system's socket buffers hold included).
    std::size_t endlessBytesSent() const;

    // While held, requests are recorded on arrival and answered only once
    // released (or when the recorder closes).
    void hold();
    void releaseAll();

    std::vector<Request> requests() const;
    std::size_t requestCount() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    struct Answer {
        int status;
        std::string body;
        std::string contentType;
        Headers headers;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool stopping_ = false;
    std::map<std::string, Answer> answers_;
    std::map<std::string, Framing> endless_;
    std::size_t hungUp_ = 0;
    std::size_t endlessBytes_ = 0;
    std::vector<Request> requests_;
};

}  // namespace pelto::testing
