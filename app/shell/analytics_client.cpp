#include "app/shell/analytics_client.hpp"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "app/shell/reply_limits.hpp"
#include "app/shell/web_address.hpp"

namespace pelto::shell {

namespace {

// A collector that does not answer must not hold its requests for ever: a
// silent one is dropped after this long, and any one once its signal has been
// on its way for kSignalDeadline seconds.
constexpr int kTransferTimeoutMilliseconds = 15'000;
constexpr double kSignalDeadline = 20;
// Answers are never used; one longer than this is a collector gone wrong.
constexpr qint64 kMaxAnswerBytes = 64 * 1024;

QByteArray signalBody(const QString& app, const QString& name, const AnalyticsClient::Parameters& parameters,
                      std::optional<double> value) {
    QJsonObject fields;
    for (const auto& [key, text] : parameters) fields.insert(key, text);
    QJsonObject body{{QStringLiteral("app"), app}, {QStringLiteral("signal"), name}, {QStringLiteral("parameters"), fields}};
    if (value) body.insert(QStringLiteral("value"), *value);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

}  // namespace

AnalyticsClient::AnalyticsClient(QUrl endpoint, QObject* parent)
    : QObject(parent), endpoint_(std::move(endpoint)), network_(new QNetworkAccessManager(this)) {
    // Cookies would let the collector recognise a returning install.
    network_->setCookieJar(nullptr);
}

AnalyticsClient::~AnalyticsClient() = default;

void AnalyticsClient::configure(const QString& identifier) { identifier_ = identifier; }

bool AnalyticsClient::start() {
    started_ = !identifier_.isEmpty() && isTrustedWebAddress(endpoint_);
    return started_;
}

void AnalyticsClient::stop() {
    started_ = false;
    for (QNetworkReply* reply : network_->findChildren<QNetworkReply*>()) {
        reply->abort();
    }
}

void AnalyticsClient::send(const QString& name, const Parameters& parameters, std::optional<double> value) {
    if (!started_) return;
    QNetworkRequest request(endpoint_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect could lead the signal somewhere the endpoint check never saw.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMilliseconds);
    QNetworkReply* reply = network_->post(request, signalBody(identifier_, name, parameters, value));
    ReplyLimits::attach(*reply, kMaxAnswerBytes, kSignalDeadline, ReplyLimits::Body::discard);
    ++unanswered_;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (--unanswered_ == 0) emit allAnswered();
    });
}

}  // namespace pelto::shell
