#pragma once

#include <functional>
#include <vector>

#include <QMenu>
#include <QPointer>

#include "app/shell/tray_menu_entries.hpp"

namespace pelto::shell {

// The rows of a menu's status block: its header and the lines below it.
struct StatusRows {
    QPointer<QAction> header;
    std::vector<QPointer<QAction>> lines;
};

// The one menu of the tray icon (and of a right-click on a pet where no tray
// exists). It is built afresh from the model each time it is about to open.
// While it is open, a change the model announces only retitles the status
// rows: rebuilding then would pull entries, even an open submenu, from under
// the pointer.
class TrayMenu : public QMenu {
    Q_OBJECT

public:
    using Snapshot = std::function<TrayMenuSnapshot()>;
    using Trigger = std::function<void(const TrayMenuAction&)>;

    TrayMenu(Snapshot snapshot, Trigger trigger, QWidget* parent = nullptr);

    // For a change of the model: the status rows of an open menu take their new
    // text; a closed one waits for its next opening.
    void refreshStatus();

private:
    void rebuild();
    void closeOpenMenus();

    Snapshot snapshot_;
    Trigger trigger_;
    StatusRows status_;
};

// Fills a menu with entries; a chosen action reaches the trigger. The status
// block's rows are noted in `status` when given.
void fillMenu(QMenu& menu, const std::vector<TrayMenuEntry>& entries, const TrayMenu::Trigger& trigger,
              StatusRows* status = nullptr);

// The icon of an entry's image name, from resources/icons/menu.
QIcon menuIcon(const std::string& image);

}  // namespace pelto::shell
