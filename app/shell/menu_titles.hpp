#pragma once

#include <optional>
#include <string_view>

#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"

namespace pelto::shell {

// What the menu calls each scene, command and toy. These are shown as they
// stand, never translated, so the status line and the menu read alike.

// None for a scene too brief to name (the gasp); the nap and the snuggle share
// one title.
std::optional<std::string_view> menuTitle(DuetScene scene);
std::string_view menuTitle(Command command);
std::string_view menuTitle(Plaything toy);

}  // namespace pelto::shell
