#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/geometry.hpp"
#include "core/engine/behavior_engine.hpp"
#include "core/engine/world.hpp"

namespace pelto::selftest {

// How the self-test writes values into its lines. The lines are compared with
// stored expectations, so each form is fixed.

// The shortest decimal that reads back as the same number, with at least one
// fraction digit: 25.0, 0.1, -12.5.
std::string formatNumber(double value);
// The whole part, the fraction dropped toward zero: 12.9 gives 12, -12.9 gives -12.
std::string wholeNumber(double value);
// "(x, y)" and "(x, y, width, height)".
std::string formatPoint(Point point);
std::string formatRect(const Rect& rect);

// "y 25 x 0…1440": the height and the x range's bounds as whole numbers.
std::string describeSurface(const Surface& surface);
std::vector<std::string> describeSurfaces(const std::vector<Surface>& surfaces);
// "idle (640.0, 25.0)": a pose's state and position.
std::string describePose(const BehaviorEngine::Pose& pose);

std::string joined(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace pelto::selftest
