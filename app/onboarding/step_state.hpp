#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelto::onboarding {

// The state behind one step's view. The window makes a new one each time the
// step becomes current, so a step that comes back starts over.
class StepState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the onboarding window")
    Q_PROPERTY(bool hasAppeared READ hasAppeared NOTIFY hasAppearedChanged)

public:
    using QObject::QObject;

    bool hasAppeared() const { return hasAppeared_; }
    // The view is on screen: its entrances run. Only the first call counts.
    Q_INVOKABLE void appear();
    // The window-wide Return key; true when the step acted on it.
    Q_INVOKABLE virtual bool pressReturn() = 0;
    // The window-wide Escape key; true when the step acted on it.
    virtual bool pressEscape() { return false; }
    // The step left the screen: whatever it still runs ends, quietly.
    virtual void leave() {}

signals:
    void hasAppearedChanged();

protected:
    // What a step does once on screen, after hasAppeared turned true.
    virtual void appeared() {}

private:
    bool hasAppeared_ = false;
};

}  // namespace pelto::onboarding
