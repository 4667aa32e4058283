#include "app/choice/detector_geometry.hpp"

#include <algorithm>

namespace pelto::choice {

int searchBorder(int width, int height) { return std::max(0, std::min(width, height) / 3); }

Rect photoBoxOf(const Rect& found, Size padded, Size searched, int border, int width, int height) {
    if (searched.width <= 0 || searched.height <= 0) return Rect::null();
    const double sx = padded.width / searched.width;
    const double sy = padded.height / searched.height;
    const Rect mapped(found.minX() * sx - border, found.minY() * sy - border, found.width() * sx,
                      found.height() * sy);
    const Rect clipped = mapped.intersection(Rect(0, 0, width, height));
    return clipped.isEmpty() ? Rect::null() : clipped;
}

Rect largestBox(const std::vector<Rect>& boxes) {
    Rect best = Rect::null();
    double bestArea = 0;
    for (const Rect& box : boxes) {
        if (box.isEmpty()) continue;
        const double area = box.width() * box.height();
        if (best.isNull() || area > bestArea) {
            best = box;
            bestArea = area;
        }
    }
    return best;
}

Rect bodyBoxAround(const Rect& face, int width, int height) {
    const double bodyWidth = face.width() * kBodyWidthPerFace;
    const Rect body(face.midX() - bodyWidth / 2, face.minY() - face.height() * kBodyAbovePerFace, bodyWidth,
                    face.height() * kBodyHeightPerFace);
    return body.intersection(Rect(0, 0, width, height));
}

Rect normalizedBox(const Rect& box, int width, int height) {
    if (width <= 0 || height <= 0) return Rect::null();
    return {box.minX() / width, 1 - box.maxY() / height, box.width() / width, box.height() / height};
}

}  // namespace pelto::choice
