#include "app/shell/pet_menu_fallback.hpp"

#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::shell {

PetMenuFallback::PetMenuFallback(stage::PetController& controller, QMenu& menu, QObject* parent)
    : QObject(parent), controller_(controller), menu_(menu) {
    controller_.panel().mouseView().installEventFilter(this);
}

bool PetMenuFallback::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::RightButton || QSystemTrayIcon::isSystemTrayAvailable()) return false;
    auto& view = controller_.panel().mouseView();
    // Only a press on a pet's opaque pixels; the stage lets others through.
    if (!controller_.petUnder(view.toGlobal(press->globalPosition()))) return false;
    menu_.popup(press->globalPosition().toPoint());
    return true;
}

}  // namespace pelto::shell
