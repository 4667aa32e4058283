#include "app/shell/tray_menu.hpp"

#include <QAction>

namespace pelto::shell {

TrayMenu::TrayMenu(Snapshot snapshot, Trigger trigger, QWidget* parent)
    : QMenu(parent), snapshot_(std::move(snapshot)), trigger_(std::move(trigger)) {
    connect(this, &QMenu::aboutToShow, this, &TrayMenu::rebuild);
    rebuild();
}

void TrayMenu::rebuild() {
    // Submenus of the previous build may still be handling the event that led
    // here, so they go once control is back in the event loop.
    for (QMenu* old : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
    clear();
    fillMenu(*this, buildTrayMenu(snapshot_()), trigger_);
}

QIcon menuIcon(const std::string& image) {
    if (image.empty()) return {};
    return QIcon(QStringLiteral(":/icons/menu/%1.svg").arg(QString::fromStdString(image)));
}

void fillMenu(QMenu& menu, const std::vector<TrayMenuEntry>& entries, const TrayMenu::Trigger& trigger) {
    using Kind = TrayMenuEntry::Kind;
    for (const TrayMenuEntry& entry : entries) {
        const QString title = QString::fromStdString(entry.title);
        switch (entry.kind) {
            case Kind::separator: menu.addSeparator(); break;
            case Kind::sectionHeader: menu.addSection(title); break;
            case Kind::statusLine: {
                // A line to read, not to choose.
                QAction* line = menu.addAction(title);
                line->setEnabled(false);
                break;
            }
            case Kind::submenu: {
                QMenu* sub = menu.addMenu(menuIcon(entry.image), title);
                sub->menuAction()->setEnabled(entry.enabled);
                fillMenu(*sub, entry.children, trigger);
                break;
            }
            case Kind::action: {
                // QMenu shows what follows a tab as the shortcut column without binding it.
                QString text = title;
                if (!entry.shortcutHint.empty()) text += '\t' + QString::fromStdString(entry.shortcutHint);
                QAction* action = menu.addAction(menuIcon(entry.image), text);
                action->setEnabled(entry.enabled);
                if (!entry.shortcut.empty()) {
                    action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut)));
                }
                if (entry.action) {
                    QObject::connect(action, &QAction::triggered, &menu,
                                     [trigger, chosen = *entry.action] { trigger(chosen); });
                }
                break;
            }
        }
    }
}

}  // namespace pelto::shell
