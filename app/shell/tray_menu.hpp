#pragma once

#include <functional>
#include <vector>

#include <QMenu>

#include "app/shell/tray_menu_entries.hpp"

namespace pelto::shell {

// The one menu of the tray icon (and of a right-click on a pet where no tray
// exists). It reads the model afresh each time it opens, and again whenever
// rebuild() is called for a change the model announces, because a tray host
// may read the menu before it is opened.
class TrayMenu : public QMenu {
    Q_OBJECT

public:
    using Snapshot = std::function<TrayMenuSnapshot()>;
    using Trigger = std::function<void(const TrayMenuAction&)>;

    TrayMenu(Snapshot snapshot, Trigger trigger, QWidget* parent = nullptr);

    void rebuild();

private:
    Snapshot snapshot_;
    Trigger trigger_;
};

// Fills a menu with entries; a chosen action reaches the trigger.
void fillMenu(QMenu& menu, const std::vector<TrayMenuEntry>& entries, const TrayMenu::Trigger& trigger);

// The icon of an entry's image name, from resources/icons/menu.
QIcon menuIcon(const std::string& image);

}  // namespace pelto::shell
