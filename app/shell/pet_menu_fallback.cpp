/*
 * Opens the menu on a right press over a pet while no system tray is available, and lets other
 * presses pass on to the view.
 */
#include "app/shell/pet_menu_fallback.hpp"

#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>

#include "app/stage/pet_stage.hpp"

namespace pelto::shell {

PetMenuFallback::PetMenuFallback(stage::PetStage& stage, QMenu& menu, QObject* parent)
    : QObject(parent), stage_(stage), menu_(menu) {
    stage_.pointerView().installEventFilter(this);
}

bool PetMenuFallback::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QMouseEvent*>(event);
    // Asked again at each right press, so a tray host that starts later turns this off without a
    // restart.
    if (press->button() != Qt::RightButton || QSystemTrayIcon::isSystemTrayAvailable()) return false;
    // Only a press on a pet's opaque pixels; the stage lets others through.
    if (!stage_.isPetAt(press->globalPosition())) return false;
    menu_.popup(press->globalPosition().toPoint());
    return true;
}

}  // namespace pelto::shell
