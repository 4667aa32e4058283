/*
 * Does the arithmetic around a face search: which part of a photo to use, at which scales to look,
 * and how found boxes become one face and then a body box. The functions keep no state and share
 * only constants, so the result of one can feed the next: photoBoxOf brings hits into photo
 * pixels, confirmedFace picks among them and bodyBoxAround grows the pick. A null Rect stands for
 * no result.
 */
#include "app/choice/detector_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace pelto::choice {

std::array<double, kSearchScaleCount> searchScales(int width, int height) {
    // For 4000 x 3000 the first factor is 768 / 4000 = 0.192, followed by about 0.136, 0.096 and
    // 0.068. For 300 x 200 the ratio 2.56 is capped at 2. A size of zero starts from 1 instead of
    // dividing by it.
    const int longer = std::max(width, height);
    // A small photo is enlarged at most twice: more only multiplies the windows
    // to search, and a face of a few pixels holds no fur worth reading.
    const double full = longer > 0 ? std::min(kMaxSearchEnlargement, static_cast<double>(kSearchLongSide) / longer) : 1.0;
    std::array<double, kSearchScaleCount> scales{};
    for (std::size_t i = 0; i < scales.size(); ++i) scales[i] = full / std::pow(std::sqrt(2.0), double(i));
    return scales;
}

PixelBox contentBox(const Bitmap& photo) {
    const int width = photo.width();
    const int height = photo.height();
    const PixelBox whole{0, 0, width, height};
    if (width <= 0 || height <= 0) return whole;
    const auto pixel = [&](int x, int y) { return photo.bgra.data() + 4 * (std::size_t(y) * std::size_t(width) + std::size_t(x)); };
    const std::uint8_t* canvas = pixel(0, 0);
    const auto flat = [&](int x, int y) {
        const std::uint8_t* p = pixel(x, y);
        for (std::size_t c = 0; c < 4; ++c) {
            // All four channels must be close, alpha included: 240 against 250 is flat, 237 is
            // not. The bytes are widened to int so that the difference can be negative.
            if (std::abs(int(p[c]) - int(canvas[c])) > kFlatMarginTolerance) return false;
        }
        return true;
    };
    const auto flatRow = [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x) {
            if (!flat(x, y)) return false;
        }
        return true;
    };
    const auto flatColumn = [&](int x, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            if (!flat(x, y)) return false;
        }
        return true;
    };
    int top = 0;
    while (top < height && flatRow(top, 0, width)) ++top;
    // From here on row `top` holds a pixel that is not flat, and that pixel is what stops the
    // three loops below, which have no bounds check of their own.
    if (top == height) return whole;
    int bottom = height;
    while (flatRow(bottom - 1, 0, width)) --bottom;
    int left = 0;
    while (flatColumn(left, top, bottom)) ++left;
    int right = width;
    while (flatColumn(right - 1, top, bottom)) --right;
    return {left, top, right - left, bottom - top};
}

int searchBorder(int width, int height) { return std::max(0, std::min(width, height) / 3); }

Rect photoBoxOf(const Rect& found, Size padded, Size searched, int border, int width, int height) {
    if (searched.width <= 0 || searched.height <= 0) return Rect::null();
    const double sx = padded.width / searched.width;
    const double sy = padded.height / searched.height;
    // The border is taken off after scaling, as it is measured in padded pixels. With a border of
    // 100, padded 500 and searched 250, a box at 60 of width 50 lands at 60 * 2 - 100 = 20 with
    // width 100.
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

// Two 100 x 100 boxes set 50 apart sideways share 5000 of 15000, a third, and match; set 60 apart
// they share 4000 of 16000 and do not.
bool coverSamePlace(const Rect& a, const Rect& b) {
    const Rect common = a.intersection(b);
    if (common.isNull() || common.isEmpty()) return false;
    const double shared = common.width() * common.height();
    const double joined = a.width() * a.height() + b.width() * b.height() - shared;
    return joined > 0 && shared >= kSamePlaceOverlap * joined;
}

Rect confirmedFace(const std::vector<FaceHit>& hits) {
    std::vector<Rect> confirmed;
    for (const FaceHit& hit : hits) {
        // A hit is compared with itself too, but its equal scale and cascade keep it from
        // confirming itself.
        const bool agreed = std::any_of(hits.begin(), hits.end(), [&](const FaceHit& other) {
            return (other.scale != hit.scale || other.cascade != hit.cascade) && coverSamePlace(hit.box, other.box);
        });
        if (agreed) confirmed.push_back(hit.box);
    }
    return largestBox(confirmed);
}

int smallestFaceSide(int width, int height) { return std::max(1, std::min(width, height) / 10); }

namespace {

// The span [start, start + length) grown to at least `least` about its middle
// and then moved to lie in [0, limit]; a span long enough is left as it is.
std::pair<double, double> grownSpan(double start, double length, double least, double limit) {
    if (length >= least) return {start, length};
    // A span from 10 of length 40, grown to 120 within 200, would start at -30 and is moved to 0.
    // The inner max keeps the clamp's bounds in order when `least` exceeds `limit`.
    start = std::clamp(start - (least - length) / 2, 0.0, std::max(0.0, limit - least));
    return {start, least};
}

}  // namespace

// In a 1000 x 1000 photo, a 100 x 100 face at (450, 200) asks for 300 x 400 from (350, 150); both
// sides grow to 600, giving a box from (200, 50). A span already long enough is not shifted, so
// the final intersection cuts what sticks out.
Rect bodyBoxAround(const Rect& face, int width, int height) {
    const auto [x, bodyWidth] = grownSpan(face.midX() - face.width() * kBodyWidthPerFace / 2,
                                          face.width() * kBodyWidthPerFace, width * kLeastBodyShare, width);
    const auto [y, bodyHeight] = grownSpan(face.minY() - face.height() * kBodyAbovePerFace,
                                           face.height() * kBodyHeightPerFace, height * kLeastBodyShare, height);
    return Rect(x, y, bodyWidth, bodyHeight).intersection(Rect(0, 0, width, height));
}

PixelBox liftSize(int width, int height) {
    const int longer = std::max(width, height);
    if (longer <= kLiftLongSide) return {0, 0, width, height};
    const double factor = static_cast<double>(kLiftLongSide) / longer;
    // At least one pixel is kept each way: 4000 x 3 would otherwise round to 320 x 0.
    return {0, 0, std::max(1, static_cast<int>(std::lround(width * factor))),
            std::max(1, static_cast<int>(std::lround(height * factor)))};
}

Rect normalizedBox(const Rect& box, int width, int height) {
    if (width <= 0 || height <= 0) return Rect::null();
    // The y axis flips, so the box's lower edge gives the new origin: rows 100 to 300 of 400 start
    // at 1 - 0.75 = 0.25.
    return {box.minX() / width, 1 - box.maxY() / height, box.width() / width, box.height() / height};
}

}  // namespace pelto::choice
