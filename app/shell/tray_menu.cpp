#include "app/shell/tray_menu.hpp"

#include <optional>

#include <QAction>
#include <QApplication>

#include "app/shell/app_keys.hpp"

namespace pelto::shell {

TrayMenu::TrayMenu(Snapshot snapshot, Trigger trigger, QWidget* parent)
    : QMenu(parent), snapshot_(std::move(snapshot)), trigger_(std::move(trigger)) {
    connect(this, &QMenu::aboutToShow, this, &TrayMenu::rebuild);
    // The keys shown beside "Quit Pelto" and "Settings…" work while the menu
    // or any of its submenus is open.
    bindAppKeys(
        *this, Qt::ApplicationShortcut, [this] { trigger_(MenuAction::quit); },
        [this] {
            closeOpenMenus();
            trigger_(MenuAction::openSettings);
        });
    rebuild();
}

void TrayMenu::rebuild() {
    // Submenus of the previous build may still be handling the event that led
    // here, so they go once control is back in the event loop.
    for (QMenu* old : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
    clear();
    status_ = {};
    fillMenu(*this, buildTrayMenu(snapshot_()), trigger_, &status_);
}

void TrayMenu::refreshStatus() {
    if (!isVisible()) return;
    using Kind = TrayMenuEntry::Kind;
    std::optional<QString> header;
    std::vector<QString> lines;
    for (const TrayMenuEntry& entry : buildTrayMenu(snapshot_())) {
        if (entry.kind == Kind::sectionHeader) header = QString::fromStdString(entry.title);
        if (entry.kind == Kind::statusLine) lines.push_back(QString::fromStdString(entry.title));
    }
    if (status_.header && header) status_.header->setText(*header);

    std::erase_if(status_.lines, [](const QPointer<QAction>& line) { return line.isNull(); });
    // Lines that come or go (a duet's) are added or taken away where the block
    // ends; every other entry stays where the pointer may be.
    while (status_.lines.size() > lines.size()) {
        QAction* gone = status_.lines.back();
        status_.lines.pop_back();
        removeAction(gone);
        gone->deleteLater();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < status_.lines.size()) {
            if (status_.lines[i]->text() != lines[i]) status_.lines[i]->setText(lines[i]);
            continue;
        }
        const QList<QAction*> all = actions();
        QAction* last = status_.lines.empty() ? status_.header.data() : status_.lines.back().data();
        const qsizetype at = last ? all.indexOf(last) + 1 : 0;
        auto* line = new QAction(lines[i], this);
        line->setEnabled(false);
        insertAction(at < all.size() ? all[at] : nullptr, line);
        status_.lines.emplace_back(line);
    }
}

void TrayMenu::closeOpenMenus() {
    // A submenu is the active popup while it is open; closing each in turn
    // leaves none, as choosing an item would.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

QIcon menuIcon(const std::string& image) {
    if (image.empty()) return {};
    return QIcon(QStringLiteral(":/icons/menu/%1.svg").arg(QString::fromStdString(image)));
}

void fillMenu(QMenu& menu, const std::vector<TrayMenuEntry>& entries, const TrayMenu::Trigger& trigger,
              StatusRows* status) {
    using Kind = TrayMenuEntry::Kind;
    for (const TrayMenuEntry& entry : entries) {
        const QString title = QString::fromStdString(entry.title);
        switch (entry.kind) {
            case Kind::separator: menu.addSeparator(); break;
            case Kind::sectionHeader: {
                QAction* header = menu.addSection(title);
                if (status) status->header = header;
                break;
            }
            case Kind::statusLine: {
                // A line to read, not to choose.
                QAction* line = menu.addAction(title);
                line->setEnabled(false);
                if (status) status->lines.emplace_back(line);
                break;
            }
            case Kind::submenu: {
                QMenu* sub = menu.addMenu(menuIcon(entry.image), title);
                sub->menuAction()->setEnabled(entry.enabled);
                fillMenu(*sub, entry.children, trigger);
                break;
            }
            case Kind::action: {
                // QMenu shows what follows a tab as the shortcut column without
                // binding it: the menu binds its keys itself (TrayMenu), and
                // the global grab answers to the visibility shortcut.
                QString text = title;
                const std::string& keys = entry.shortcut.empty() ? entry.shortcutHint : entry.shortcut;
                if (!keys.empty()) text += '\t' + QString::fromStdString(keys);
                QAction* action = menu.addAction(menuIcon(entry.image), text);
                action->setEnabled(entry.enabled);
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
