#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelto::choice {

// What the onboarding window's step marks show: one mark per step, the current
// one by its name ("welcome", "choose", "meet"). A name that is no step marks
// none and says nothing.
class StepIndicatorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY stepChanged)
    Q_PROPERTY(QString label READ label NOTIFY stepChanged)

public:
    explicit StepIndicatorModel(QObject* parent = nullptr);

    const QString& step() const { return step_; }
    void setStep(const QString& step);
    int count() const;
    // 0-based; -1 when `step` names no step.
    int currentIndex() const;
    // "Step 3 of 3" for the meet step.
    QString label() const;

signals:
    void stepChanged();

private:
    QString step_;
};

}  // namespace pelto::choice
