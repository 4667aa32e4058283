#pragma once

#include <QImage>

#include "core/packs/prop_art_item.hpp"

namespace pelto::packgen {

enum class PropStyle { smooth, pixel };

// The picture of a prop that has no built-in drawing, at two pixels per point
// for a pet 150 points high.
QImage propPicture(PropArtItem item, PropStyle style);

}  // namespace pelto::packgen
