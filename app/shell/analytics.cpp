/*
 * Decides whether usage signals leave the application: configure() turns the user's choice into a
 * started or stopped client, and send() passes signals on only in between.
 */
#include "app/shell/analytics.hpp"

#include "app/base/build_config.hpp"
#include "app/shell/configured_value.hpp"

namespace pelto::shell {

AnalyticsConfiguration analyticsConfiguration() {
    return {QUrl(configuredValue("PELTO_ANALYTICS_URL", build_config::analyticsURL)),
            configuredValue("PELTO_ANALYTICS_ID", build_config::analyticsID)};
}

Analytics::Analytics(Source configuration, QObject* parent) : QObject(parent), configuration_(std::move(configuration)) {}

void Analytics::configure(bool enabled) {
    const AnalyticsConfiguration configuration = configuration_();
    if (!enabled) {
        if (active_) {
            // Signals still in flight are dropped here, and allAnswered may be emitted before
            // active_ turns false.
            client_->stop();
            active_ = false;
        }
        return;
    }
    if (active_ || configuration.identifier.isEmpty()) return;
    // A fresh client each time, so a changed endpoint takes effect.
    delete client_;
    client_ = new AnalyticsClient(configuration.endpoint, this);
    connect(client_, &AnalyticsClient::allAnswered, this, &Analytics::allAnswered);
    client_->configure(configuration.identifier);
    // start() can refuse the endpoint; active_ then stays false, and the next enabling call tries
    // again.
    active_ = client_->start();
}

void Analytics::send(const QString& name, const AnalyticsClient::Parameters& parameters, std::optional<double> value) {
    if (active_) client_->send(name, parameters, value);
}

}  // namespace pelto::shell
