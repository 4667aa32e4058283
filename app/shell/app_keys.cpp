/*
 * Ties the quit and settings keys to a widget, each through a shortcut that the widget owns and
 * that goes with it.
 */
#include "app/shell/app_keys.hpp"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace pelto::shell {
namespace {

void bind(QWidget& owner, Qt::ShortcutContext context, std::string_view keys, std::function<void()> run) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(keys.data(), static_cast<int>(keys.size()))), &owner);
    shortcut->setContext(context);
    // An empty function is allowed: its keys are still bound, but pressing them does nothing.
    QObject::connect(shortcut, &QShortcut::activated, &owner, [run = std::move(run)] {
        if (run) run();
    });
}

}  // namespace

void bindAppKeys(QWidget& owner, Qt::ShortcutContext context, std::function<void()> quit,
                 std::function<void()> openSettings) {
    bind(owner, context, kQuitKeys, std::move(quit));
    bind(owner, context, kSettingsKeys, std::move(openSettings));
}

}  // namespace pelto::shell
