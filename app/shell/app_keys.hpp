#pragma once

#include <functional>
#include <string_view>

#include <Qt>

class QWidget;

namespace pelto::shell {

// The keys the menu shows beside "Quit Pelto" and "Settings…".
inline constexpr std::string_view kQuitKeys = "Ctrl+Q";
inline constexpr std::string_view kSettingsKeys = "Ctrl+,";

// Makes both keys work on `owner`: Qt::ApplicationShortcut for the menu, which
// holds the keyboard while it (or one of its submenus) is open, and
// Qt::WindowShortcut for a window of ours, while that window is active.
// Actions inside a popup menu never answer their own shortcuts, so the keys
// are bound here instead.
void bindAppKeys(QWidget& owner, Qt::ShortcutContext context, std::function<void()> quit,
                 std::function<void()> openSettings);

}  // namespace pelto::shell
