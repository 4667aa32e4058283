#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QUrl>

#include "app/base/timer_handle.hpp"

namespace pelto {
class PostSender;
}

namespace pelto::shell {

// Our own usage-analytics client. Each signal is one JSON POST to the
// collector, sent at once:
//
//     {"app": <identifier>, "signal": <name>, "parameters": {...}, "value": <n>}
//
// "value" is left out when the signal has no number. The client adds nothing
// that could tell users, machines or installs apart (no cookies either), never
// retries, keeps nothing on disk and never blocks: signals go out on a thread
// of their own, answers are read only to free them, and one that runs long or
// comes too slowly is cut off.
class AnalyticsClient : public QObject {
    Q_OBJECT

public:
    using Parameters = std::map<QString, QString>;

    explicit AnalyticsClient(QUrl endpoint, QObject* parent = nullptr);
    ~AnalyticsClient() override;

    const QUrl& endpoint() const { return endpoint_; }

    void configure(const QString& identifier);
    // Starts sending. Refused (false, and nothing is sent) without an
    // identifier, or when the endpoint is neither https nor plain http on
    // loopback.
    bool start();
    // Stops sending and drops every signal not yet answered.
    void stop();
    bool isStarted() const { return started_; }

    // Dropped unless started.
    void send(const QString& name, const Parameters& parameters, std::optional<double> value = std::nullopt);

    // Signals sent and not yet answered (or failed).
    int unanswered() const { return static_cast<int>(inFlight_.size()); }

signals:
    // The last signal in flight has been answered or has failed.
    void allAnswered();

private:
    void finish(std::uint64_t id);

    QUrl endpoint_;
    QString identifier_;
    bool started_ = false;
    // Made on the first signal, so a client that sends nothing opens no
    // thread and no transfer library.
    std::unique_ptr<PostSender> sender_;
    // Each signal on its way, with its deadline.
    std::map<std::uint64_t, TimerHandle> inFlight_;
};

}  // namespace pelto::shell
