#pragma once

#include <QObject>

#include "app/base/settings_store.hpp"

namespace pelto::shell {

// Lets the store's changes reach the disk on a timer of `owner`, a quiet second
// after the last one, so clicking and dragging never wait for the disk. Once the
// owner is gone, changes are written at once again.
void deferSettingsWrites(SettingsStore& settings, QObject& owner);

}  // namespace pelto::shell
