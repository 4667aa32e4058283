#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/base/enum_names.hpp"

namespace pelto::choice {

// The three steps of the first-run window, in the order it walks them; the
// step marks the views share count them.
enum class OnboardingStep { welcome, choose, meet };

}  // namespace pelto::choice

namespace pelto {

template <>
struct EnumNames<choice::OnboardingStep> {
    static constexpr std::array<std::string_view, 3> names{"welcome", "choose", "meet"};
};

}  // namespace pelto

namespace pelto::choice {

// Exact, case-sensitive: "Meet" or "" is no step at all. The caller decides
// what no step means (the launch option opens on the welcome).
constexpr std::optional<OnboardingStep> parseOnboardingStep(std::string_view text) {
    return parseEnum<OnboardingStep>(text);
}

}  // namespace pelto::choice
