/*
 * Finds a monitor's pixel ratio among Qt's screens and forwards Qt's screen signals to a plain
 * callback. Both entry points check for a GUI application first, since without one there are no
 * screens to ask.
 */
#include "app/platform/toolkit_screens.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace pelto::platform {
namespace {

// The cast gives null both without an application and with a plain QCoreApplication.
bool hasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

double toolkitPixelRatio(std::string_view monitorName) {
    if (!hasGuiApplication()) return 1;
    const QString name = QString::fromUtf8(monitorName.data(), static_cast<qsizetype>(monitorName.size()));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) return screen->devicePixelRatio();
    }
    // A single scale factor (Xft.dpi) applies to every screen alike.
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->devicePixelRatio() : 1;
}

void watchToolkitScreens(QObject* context, std::function<void()> changed) {
    if (!hasGuiApplication()) return;
    auto* application = static_cast<QGuiApplication*>(QCoreApplication::instance());
    // With context as the receiver, Qt drops these connections when it is destroyed.
    const auto watch = [context, changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, context, changed);
        QObject::connect(screen, &QScreen::geometryChanged, context, changed);
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    // A screen added later is watched before the change is reported, so its own later changes are
    // heard too.
    QObject::connect(application, &QGuiApplication::screenAdded, context, [watch, changed](QScreen* screen) {
        watch(screen);
        changed();
    });
    QObject::connect(application, &QGuiApplication::screenRemoved, context, changed);
}

}  // namespace pelto::platform
