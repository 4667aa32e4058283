#pragma once

#include <cstdint>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelto::choice {

// Which card the pointer is over. Entering a card names it at once; leaving
// clears the name 0.16 s later, and only when no other card took it meanwhile,
// so sliding from one card to the next never passes through "none".
class HoverTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString hoveredID READ hoveredID NOTIFY hoveredIDChanged)

public:
    static constexpr double kLeaveDelay = 0.16;

    explicit HoverTracker(QObject* parent = nullptr);

    // Empty while the pointer is over no card.
    const QString& hoveredID() const { return hoveredID_; }

    Q_INVOKABLE void enter(const QString& id);
    Q_INVOKABLE void leave(const QString& id);

signals:
    void hoveredIDChanged();

private:
    void set(const QString& id);

    QString hoveredID_;
    std::uint64_t enters_ = 0;
};

}  // namespace pelto::choice
