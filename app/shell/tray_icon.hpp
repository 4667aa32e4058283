#pragma once

#include <QObject>
#include <QPoint>

class QMenu;
class QSystemTrayIcon;

namespace pelto::shell {

// Pelto's paw in the tray. A left or a right click opens the menu; where no
// tray host runs, the icon is still made, so it appears once a host starts.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    // The menu is not owned and must outlive the icon.
    explicit TrayIcon(QMenu& menu, QObject* parent = nullptr);

    // Opens the menu as a click on the icon would: at the icon while a tray
    // shows it, else at the pointer.
    void popUpMenu();

    // Where popUpMenu opens the menu.
    QPoint menuPosition() const;

    QSystemTrayIcon& icon() { return *icon_; }

private:
    QMenu& menu_;
    QSystemTrayIcon* icon_ = nullptr;
};

}  // namespace pelto::shell
