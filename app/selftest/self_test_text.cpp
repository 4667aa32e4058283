#include "app/selftest/self_test_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pelto::selftest {

std::string formatNumber(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // Fixed notation, so that no exponent ever appears; the shortest digits
    // that round-trip. A double in fixed notation needs at most 309 integer
    // digits, 17 significant ones after the point, a sign and a point.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string wholeNumber(double value) {
    if (!std::isfinite(value)) return formatNumber(value);
    // Adding zero turns the -0 of a small negative value into 0.
    const double whole = std::trunc(value) + 0.0;
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole, std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

std::string formatPoint(Point point) { return "(" + formatNumber(point.x) + ", " + formatNumber(point.y) + ")"; }

std::string formatRect(const Rect& rect) {
    return "(" + formatNumber(rect.minX()) + ", " + formatNumber(rect.minY()) + ", " + formatNumber(rect.width()) +
           ", " + formatNumber(rect.height()) + ")";
}

std::string describeSurface(const Surface& surface) {
    return "y " + wholeNumber(surface.y) + " x " + wholeNumber(surface.xRange.lower) + "\u2026" +
           wholeNumber(surface.xRange.upper);
}

std::vector<std::string> describeSurfaces(const std::vector<Surface>& surfaces) {
    std::vector<std::string> texts;
    texts.reserve(surfaces.size());
    for (const Surface& surface : surfaces) texts.push_back(describeSurface(surface));
    return texts;
}

std::string describePose(const BehaviorEngine::Pose& pose) {
    return std::string(toString(pose.state)) + " " + formatPoint(pose.position);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace pelto::selftest
