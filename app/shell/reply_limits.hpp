#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

namespace pelto::shell {

// Keeps one network reply within bounds, whatever the server sends: Qt reads
// only a small buffer ahead of us, every byte is counted as it arrives, and the
// reply is aborted once its body passes `maxBytes` (or declares more) or once
// `deadline` seconds have passed since it was sent, however slowly the bytes
// still trickle. Lives as the reply's child, so it goes with it.
class ReplyLimits : public QObject {
    Q_OBJECT

public:
    enum class Ending { none, oversized, overdue };

    // Attach before connecting to the reply's finished signal: the last bytes
    // are read before any later handler runs.
    static ReplyLimits& attach(QNetworkReply& reply, qint64 maxBytes, double deadline);

    // Why the reply was aborted here, if it was.
    Ending ending() const { return ending_; }
    // The body so far.
    const QByteArray& body() const { return body_; }
    qint64 received() const { return received_; }

private:
    ReplyLimits(QNetworkReply& reply, qint64 maxBytes);
    void drain();
    void stop(Ending why);

    QNetworkReply& reply_;
    qint64 maxBytes_;
    QByteArray body_;
    qint64 received_ = 0;
    Ending ending_ = Ending::none;
};

}  // namespace pelto::shell
