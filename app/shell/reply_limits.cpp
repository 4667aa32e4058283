/*
 * Collects a reply's body as it arrives and cuts it off on size or time. New data and the finish
 * both run drain(), while a declared length, a running count or a timer can lead to stop(), where
 * the first reason wins.
 */
#include "app/shell/reply_limits.hpp"

#include <QNetworkReply>

#include "app/base/timers.hpp"

namespace pelto::shell {

namespace {

// How far ahead of us Qt may read. Without a bound it buffers whatever the
// server sends, as fast as it comes, for as long as nobody reads.
constexpr qint64 kReadAheadBytes = 16 * 1024;

}  // namespace

ReplyLimits& ReplyLimits::attach(QNetworkReply& reply, qint64 maxBytes, double deadline) {
    auto* limits = new ReplyLimits(reply, maxBytes);
    scheduleOnce(*limits, deadline, [limits] { limits->stop(Ending::overdue); });
    return *limits;
}

ReplyLimits::ReplyLimits(QNetworkReply& reply, qint64 maxBytes)
    : QObject(&reply), reply_(reply), maxBytes_(maxBytes) {
    reply.setReadBufferSize(kReadAheadBytes);
    connect(&reply, &QNetworkReply::metaDataChanged, this, [this] {
        bool known = false;
        const qint64 declared = reply_.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > maxBytes_) stop(Ending::oversized);
    });
    connect(&reply, &QNetworkReply::readyRead, this, &ReplyLimits::drain);
    connect(&reply, &QNetworkReply::finished, this, &ReplyLimits::drain);
}

void ReplyLimits::drain() {
    char chunk[4096];
    while (ending_ == Ending::none && reply_.isOpen() && reply_.bytesAvailable() > 0) {
        const qint64 got = reply_.read(chunk, sizeof chunk);
        if (got <= 0) return;
        received_ += got;
        // With a limit of 10000, full chunks count 4096, 8192, then 12288, which stops the reply;
        // a body of exactly 10000 passes.
        if (received_ > maxBytes_) {
            stop(Ending::oversized);
            return;
        }
        body_.append(chunk, static_cast<qsizetype>(got));
    }
}

void ReplyLimits::stop(Ending why) {
    if (ending_ != Ending::none || reply_.isFinished()) return;
    // Set before abort(), which makes the reply emit finished and so runs drain() again; that call
    // then finds an ending and reads nothing.
    ending_ = why;
    body_.clear();
    reply_.abort();
}

}  // namespace pelto::shell
