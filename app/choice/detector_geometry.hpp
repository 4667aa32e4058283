#pragma once

#include <array>
#include <vector>

#include "core/base/geometry.hpp"
#include "core/packs/bitmap.hpp"

// The arithmetic of the cat-face search, apart from the search itself. Boxes
// are in pixels with the origin at the top-left, as the detector reports them.
namespace pelto::choice {

// The replicated border put around a photo before searching it: a face cut by
// the photo's edge, as in a close-up, is then whole enough to be found.
int searchBorder(int width, int height);

// The part of a photo inside flat margins: whole rows and columns at its edges
// within kFlatMarginTolerance of the top-left pixel, as the canvas a photo was
// set on. Equalising over such a margin squeezes the photo's own tones, and a
// face by the photo's edge is found with that edge replicated, not the canvas.
// The whole photo when nothing or everything is flat.
inline constexpr int kFlatMarginTolerance = 12;
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};
PixelBox contentBox(const Bitmap& photo);

// The sizes the padded photo is searched at, as factors: with its longer side
// at kSearchLongSide, then three more each a half octave smaller. A face the
// cascades only just accept is found at some of these sizes and missed at
// others, so several looks find it however the photo was scaled. A small
// photo is enlarged first, so that a face is searched for at the same size in
// the photo however large the file.
inline constexpr int kSearchLongSide = 768;
inline constexpr double kMaxSearchEnlargement = 2.0;
inline constexpr std::size_t kSearchScaleCount = 4;
std::array<double, kSearchScaleCount> searchScales(int width, int height);

// A box found in the searched image (the photo inside `border` pixels of
// border, `padded` in size, then scaled to `searched`) in the photo's own
// pixels, clipped to its width x height; null when nothing of it is left.
Rect photoBoxOf(const Rect& found, Size padded, Size searched, int border, int width, int height);

// The box of largest area, the first of equals; null for none.
Rect largestBox(const std::vector<Rect>& boxes);

// A face as one search found it, in the photo's pixels: at which of the
// search's scales and by which cascade.
struct FaceHit {
    Rect box;
    int scale = 0;
    int cascade = 0;
};

// Whether two boxes cover mostly the same place: their intersection is at
// least kSamePlaceOverlap of their union.
inline constexpr double kSamePlaceOverlap = 0.3;
bool coverSamePlace(const Rect& a, const Rect& b);

// The largest face found at more than one scale or by both cascades: a window
// that one cascade accepts at one scale only is too often a pattern in fur,
// cloth or leaves. Null for none.
Rect confirmedFace(const std::vector<FaceHit>& hits);

// The smallest face searched for, in the photo's pixels: a tenth of its
// shorter side. A face smaller than that leaves too little fur to read.
int smallestFaceSide(int width, int height);

// The box the cat is taken to fill, grown from its face: the head with its
// ears and the body below, clipped to the photo. The cascades as often find
// only a muzzle or an eye as the whole face, so a box grown from the face alone
// would be the nose and chin one time and the forehead the next; a cat whose
// face is found is the photo's subject, so the box also spans at least
// kLeastBodyShare of the photo each way, shifted to stay inside it.
inline constexpr double kBodyWidthPerFace = 3.0;
inline constexpr double kBodyAbovePerFace = 0.5;
inline constexpr double kBodyHeightPerFace = 4.0;
inline constexpr double kLeastBodyShare = 0.6;
Rect bodyBoxAround(const Rect& face, int width, int height);

// The size the subject is lifted at (GrabCut's cost grows with the pixels and
// a mask needs no fine detail): the photo with its longer side at most
// kLiftLongSide, never enlarged.
inline constexpr int kLiftLongSide = 320;
PixelBox liftSize(int width, int height);

// A lift that kept less than kLeastLiftedShare of the body box as the subject
// has found a patch that stands out from the fur (an eye, the nose), not the
// cat: as when the cat fills the photo and GrabCut learns its background from
// fur. Such a mask is not used.
inline constexpr double kLeastLiftedShare = 0.5;

// A pixel box as a recogniser reports it: normalised to 0...1, origin at the
// photo's bottom-left.
Rect normalizedBox(const Rect& box, int width, int height);

}  // namespace pelto::choice
