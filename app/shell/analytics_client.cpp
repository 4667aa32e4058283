#include "app/shell/analytics_client.hpp"

#include <QJsonDocument>
#include <QJsonObject>

#include "app/base/timers.hpp"
#include "app/shell/web_address.hpp"
#include "core/packs/post_sender.hpp"

namespace pelto::shell {

namespace {

// A collector that does not answer must not hold its requests for ever: a
// silent one is dropped after this long, and any one once its signal has been
// on its way for kSignalDeadline seconds.
constexpr std::chrono::seconds kIdleTimeout{15};
constexpr double kSignalDeadline = 20;
// Answers are never used; one longer than this is a collector gone wrong.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

QByteArray signalBody(const QString& app, const QString& name, const AnalyticsClient::Parameters& parameters,
                      std::optional<double> value) {
    QJsonObject fields;
    for (const auto& [key, text] : parameters) fields.insert(key, text);
    QJsonObject body{{QStringLiteral("app"), app}, {QStringLiteral("signal"), name}, {QStringLiteral("parameters"), fields}};
    if (value) body.insert(QStringLiteral("value"), *value);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

}  // namespace

AnalyticsClient::AnalyticsClient(QUrl endpoint, QObject* parent) : QObject(parent), endpoint_(std::move(endpoint)) {}

AnalyticsClient::~AnalyticsClient() {
    // Before the object goes: no answer may be handed to it from now on.
    sender_.reset();
}

void AnalyticsClient::configure(const QString& identifier) { identifier_ = identifier; }

bool AnalyticsClient::start() {
    started_ = !identifier_.isEmpty() && isTrustedWebAddress(endpoint_);
    return started_;
}

void AnalyticsClient::stop() {
    started_ = false;
    if (sender_) sender_->cancelAll();
    if (inFlight_.empty()) return;
    for (auto& [id, deadline] : inFlight_) deadline.invalidate();
    inFlight_.clear();
    emit allAnswered();
}

void AnalyticsClient::send(const QString& name, const Parameters& parameters, std::optional<double> value) {
    if (!started_) return;
    if (!sender_) {
        PostSender::Options options;
        options.maxAnswerBytes = kMaxAnswerBytes;
        options.idleTimeout = kIdleTimeout;
        // Answers come on the sender's thread and are handed over to this one.
        sender_ = std::make_unique<PostSender>(options, [this](std::uint64_t id, int) {
            QMetaObject::invokeMethod(this, [this, id] { finish(id); }, Qt::QueuedConnection);
        });
    }
    const std::uint64_t id = sender_->post(endpoint_.toString(QUrl::FullyEncoded).toStdString(), "application/json",
                                           signalBody(identifier_, name, parameters, value).toStdString());
    inFlight_[id] = scheduleOnce(*this, kSignalDeadline, [this, id] {
        sender_->cancel(id);
        finish(id);
    });
}

void AnalyticsClient::finish(std::uint64_t id) {
    const auto found = inFlight_.find(id);
    if (found == inFlight_.end()) return;  // dropped already
    found->second.invalidate();
    inFlight_.erase(found);
    if (inFlight_.empty()) emit allAnswered();
}

}  // namespace pelto::shell
