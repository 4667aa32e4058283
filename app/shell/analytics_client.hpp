#pragma once

#include <map>
#include <optional>

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace pelto::shell {

// Our own usage-analytics client. Each signal is one JSON POST to the
// collector, sent at once:
//
//     {"app": <identifier>, "signal": <name>, "parameters": {...}, "value": <n>}
//
// "value" is left out when the signal has no number. The client adds nothing
// that could tell users, machines or installs apart (no cookies either), never
// retries, keeps nothing on disk and never blocks: answers are read only to
// free them, and one that runs long or comes too slowly is cut off.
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
    int unanswered() const { return unanswered_; }

signals:
    // The last signal in flight has been answered or has failed.
    void allAnswered();

private:
    QUrl endpoint_;
    QString identifier_;
    bool started_ = false;
    int unanswered_ = 0;
    QNetworkAccessManager* network_ = nullptr;
};

}  // namespace pelto::shell
