#pragma once

#include <functional>

#include "app/shell/tray_menu_entries.hpp"

namespace pelto::shell {

class AppModel;

// What the tray menu shows of the model right now.
TrayMenuSnapshot menuSnapshot(AppModel& model);

// Runs a chosen menu item. Pet actions reach the stage only while it exists;
// feeding and play are counted either way. quit is the program's one way out.
void runMenuAction(AppModel& model, const TrayMenuAction& action, const std::function<void()>& quit);

}  // namespace pelto::shell
