#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

#include "core/base/geometry.hpp"

namespace pelto::platform {

// Everything the desktop tells the application, as Qt signals. They are emitted
// on the main thread from the platform's event pump, one event at a time, and
// never from inside a query such as Desktop::screens(): a handler may ask the
// desktop anything without finding itself called again half-way. Connect with a
// receiver (context) object, so that a receiver destroyed first is never called.
class PlatformEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Screens were added, removed or changed (frame, visible frame).
    void screensChanged();
    // Another program's window on screen was closed or hidden.
    void windowGone();
    // The session may have become locked or unlocked, the displays asleep or awake.
    void sessionChanged();
    // A bound global shortcut was released; the name it was bound under.
    void shortcutReleased(const QString& name);
    // While the mouse monitor runs: the left button released, and the pointer
    // moved with the left button down, anywhere on screen (global space).
    void mouseReleased(pelto::Point position);
    void dragMotion(pelto::Point position);
    // A new drag took the drag selection; its change count and offered types.
    void dragStarted(long changeCount, const std::vector<std::string>& types);
};

}  // namespace pelto::platform

Q_DECLARE_METATYPE(pelto::Point)
