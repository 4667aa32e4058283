/*
 * Puts the icon in the tray and opens the caller's menu from it, with popUpMenu serving both left
 * clicks and outside callers.
 */
#include "app/shell/tray_icon.hpp"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace pelto::shell {

TrayIcon::TrayIcon(QMenu& menu, QObject* parent) : QObject(parent), menu_(menu) {
    icon_ = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/org.pelto.Pelto.svg")), this);
    icon_->setToolTip(QStringLiteral("Pelto"));
    icon_->setContextMenu(&menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The context menu answers the right click by itself.
        if (reason == QSystemTrayIcon::Trigger) popUpMenu();
    });
    icon_->show();
}

// An available tray is not enough: the icon's geometry must also be valid, otherwise the pointer's
// position is used.
QPoint TrayIcon::menuPosition() const {
    const QRect area = icon_->geometry();
    if (QSystemTrayIcon::isSystemTrayAvailable() && area.isValid()) return area.bottomLeft();
    return QCursor::pos();
}

void TrayIcon::popUpMenu() {
    menu_.popup(menuPosition());
}

}  // namespace pelto::shell
