#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QUrl>

#include "app/shell/analytics_client.hpp"
#include "pelto_app_export.hpp"

namespace pelto::shell {

// Where signals go and which application they belong to; either empty leaves
// analytics off.
struct AnalyticsConfiguration {
    QUrl endpoint;
    QString identifier;
};

// The build's configuration, each value overridden by the environment
// variable of the same name when it is set (PELTO_ANALYTICS_URL,
// PELTO_ANALYTICS_ID), so tests can aim at a loopback collector.
AnalyticsConfiguration analyticsConfiguration();

// The application's one switch for usage analytics. It is active only between
// a successful start of the client and its stop, and every signal of the
// application passes through send(), which drops it while inactive.
class PELTO_APP_EXPORT Analytics : public QObject {
    Q_OBJECT

public:
    using Source = std::function<AnalyticsConfiguration()>;

    explicit Analytics(Source configuration, QObject* parent = nullptr);

    bool isActive() const { return active_; }

    // Starts or stops the client for the user's choice. The configuration is
    // read afresh on every call; enabling an active client, or disabling an
    // inactive one, changes nothing.
    void configure(bool enabled);

    void send(const QString& name, const AnalyticsClient::Parameters& parameters,
              std::optional<double> value = std::nullopt);

    // Signals on their way to the collector; none while inactive.
    bool hasUnanswered() const { return client_ && client_->unanswered() > 0; }

signals:
    void allAnswered();

private:
    Source configuration_;
    AnalyticsClient* client_ = nullptr;
    bool active_ = false;
};

}  // namespace pelto::shell
