#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelto::choice {

// The share of a download done, from 0 to 1, as the download card's ring shows
// it. Main thread only: reports from the install's worker reach it through the
// card.
class DownloadProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each download card makes its own")
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    using QObject::QObject;

    double value() const { return value_; }
    // Observers hear only of a change.
    void setValue(double value);
    // Raises the value, never lowers it: reports may arrive out of order.
    void raise(double fraction);

signals:
    void valueChanged();

private:
    double value_ = 0;
};

}  // namespace pelto::choice
