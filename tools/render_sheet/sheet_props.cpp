/*
 * Carries the flags for pictures around the pet from text to positions and back to text. Parsing
 * stores kinds in a SheetPose, and placement later turns them into points around the pet's stand,
 * mirrored by its facing. The closing description asks the renderer instead of the pose, so it
 * tells what is really displayed.
 */
#include "tools/render_sheet/sheet_props.hpp"

namespace pelto::sheet {

namespace {

std::optional<Prop::Kind> parseKind(std::string_view name, std::string& error) {
    const auto kind = parseEnum<Prop::Kind>(name);
    if (!kind) error = "unknown prop \"" + std::string(name) + "\"";
    return kind;
}

}  // namespace

std::optional<bool> applyPropFlag(std::string_view flag, SheetPose& pose, std::string& error) {
    constexpr std::string_view propPrefix = "prop=";
    constexpr std::string_view extraPrefix = "extra=";
    constexpr std::string_view badgePrefix = "badge=";
    if (flag == "bin") {
        pose.bin = true;
        return true;
    }
    if (flag.starts_with(propPrefix)) {
        // A later prop= replaces an earlier one, and a bad name leaves the prop empty.
        pose.prop = parseKind(flag.substr(propPrefix.size()), error);
        return pose.prop.has_value();
    }
    if (flag.starts_with(extraPrefix)) {
        std::string_view names = flag.substr(extraPrefix.size());
        while (true) {
            // For "a+b" plus is 1, so "a" is parsed and "b" remains. Without a plus, substr takes
            // the whole rest and the loop ends. Kinds pushed before a bad name stay in the pose,
            // and a second extra= appends.
            const std::size_t plus = names.find('+');
            const auto kind = parseKind(names.substr(0, plus), error);
            if (!kind) return false;
            pose.extraProps.push_back(*kind);
            if (plus == std::string_view::npos) return true;
            names.remove_prefix(plus + 1);
        }
    }
    if (flag.starts_with(badgePrefix)) {
        pose.badge = parseEnum<Badge>(flag.substr(badgePrefix.size()));
        if (!pose.badge) error = "unknown badge \"" + std::string(flag.substr(badgePrefix.size())) + "\"";
        return pose.badge.has_value();
    }
    return std::nullopt;
}

bool showsProps(const std::vector<SheetPose>& poses) {
    for (const SheetPose& pose : poses) {
        if (pose.prop || !pose.extraProps.empty() || pose.bin || pose.badge) return true;
    }
    return false;
}

SheetProps placeProps(const SheetPose& pose, Point stand, Size sprite) {
    SheetProps props;
    if (pose.prop) props.prop = Prop{*pose.prop, stand};
    const double ahead = pose.facingRight ? 1 : -1;
    for (std::size_t i = 0; i < pose.extraProps.size(); ++i) {
        // With stand.x 200 and width 100, extras land at 260, 290, 320 facing right, or 140, 110,
        // 80 facing left.
        const double x = stand.x + ahead * sprite.width * (0.6 + 0.3 * static_cast<double>(i));
        props.extraProps.push_back(Prop{pose.extraProps[i], {x, stand.y}});
    }
    if (pose.bin) props.bin = Point{stand.x - ahead * sprite.width * 0.8, stand.y};
    return props;
}

std::string describeProps(const PetRenderer& renderer) {
    const auto& kind = renderer.propKind();
    // A kind counts only while its view is visible, so a hidden prop reads as none.
    const bool propShown = !renderer.prop().isHidden() && kind;
    return std::string(" prop=") + (propShown ? std::string(toString(*kind)) : "none") +
           " badge=" + (renderer.badgeKind() ? std::string(toString(*renderer.badgeKind())) : "none");
}

}  // namespace pelto::sheet
