#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/rendering/pet_renderer.hpp"
#include "tools/render_sheet/sheet_pose.hpp"

namespace pelto::sheet {

// Reads a pose flag about the pictures around the pet: prop=KIND,
// extra=KIND+KIND..., bin, badge=hearts|cup|notes|zzz|trashTip. None when the
// flag is not one of these; false, with the reason in `error`, for a bad value.
std::optional<bool> applyPropFlag(std::string_view flag, SheetPose& pose, std::string& error);

// Whether any pose shows something around the pet, which needs more room.
bool showsProps(const std::vector<SheetPose>& poses);

// Where the pose's pictures stand for a pet standing at `stand`: the prop at
// the pet's feet, the extra props in a row in front of it, the bin behind it.
struct SheetProps {
    std::optional<Prop> prop;
    std::vector<Prop> extraProps;
    std::optional<Point> bin;
};
SheetProps placeProps(const SheetPose& pose, Point stand, Size sprite);

// " prop=<kind|none> badge=<kind|none>" as the renderer shows them.
std::string describeProps(const PetRenderer& renderer);

}  // namespace pelto::sheet
