#include "app/choice/cat_face_detector.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/choice/detector_geometry.hpp"
#include "app/choice/face_search_module.hpp"

namespace pelto::choice {
namespace {

constexpr std::array<const char*, 2> kCascadeFiles{"haarcascade_frontalcatface.xml",
                                                   "haarcascade_frontalcatface_extended.xml"};
// Fine steps: a face the cascades only just accept is found between coarse
// ones at one size of the photo and missed at the next. Two neighbours are
// enough for one look, as a face must also be found by another look
// (confirmedFace) to count.
constexpr double kScaleStep = 1.05;
constexpr int kMinNeighbors = 2;
constexpr int kGrabCutIterations = 4;
constexpr std::size_t kErrorSize = 512;

// The whole pixels inside a box already clipped to the image.
pelto_face_box innerPixels(const Rect& box) {
    const int x0 = static_cast<int>(std::ceil(box.minX()));
    const int y0 = static_cast<int>(std::ceil(box.minY()));
    const int x1 = static_cast<int>(std::floor(box.maxX()));
    const int y1 = static_cast<int>(std::floor(box.maxY()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The share of `box` that a lift's mask (`width` floats a row) keeps.
double liftedShare(const std::vector<float>& mask, int width, const pelto_face_box& box) {
    std::size_t kept = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) kept += mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] > 0.5F;
    }
    return double(kept) / (double(box.width) * double(box.height));
}

// Where a face found in the searched image lies in the photo.
struct FoundFaces {
    Size padded;
    int border = 0;
    int width = 0;
    int height = 0;
    std::vector<FaceHit> faces;

    static void add(void* context, pelto_face_box box, int searchedWidth, int searchedHeight, int scale,
                    int cascade) {
        auto& self = *static_cast<FoundFaces*>(context);
        const Rect found{double(box.x), double(box.y), double(box.width), double(box.height)};
        const Rect inPhoto = photoBoxOf(found, self.padded, Size{double(searchedWidth), double(searchedHeight)},
                                        self.border, self.width, self.height);
        if (!inPhoto.isNull()) self.faces.push_back({inPhoto, scale, cascade});
    }
};

}  // namespace

std::filesystem::path cascadeFolder() {
    if (const char* folder = std::getenv("PELTO_CASCADE_DIR"); folder != nullptr && *folder != '\0') return folder;
    return PELTO_CASCADE_DIR;
}

std::optional<ForegroundMask> CatDetection::mask() const {
    if (maskBytes.empty()) return std::nullopt;
    return ForegroundMask{maskWidth, maskHeight, maskBytesPerRow, maskBytes};
}

struct CatFaceDetector::Search {
    const FaceSearchModule& module;
    pelto_face_search* handle = nullptr;

    ~Search() {
        if (handle != nullptr) module.close(handle);
    }
};

CatFaceDetector::CatFaceDetector(const std::filesystem::path& folder) {
    const FaceSearchModule& module = FaceSearchModule::shared();
    std::array<std::string, kCascadeFiles.size()> files;
    std::array<const char*, kCascadeFiles.size()> names{};
    for (std::size_t i = 0; i < kCascadeFiles.size(); ++i) {
        files[i] = (folder / kCascadeFiles[i]).string();
        std::error_code error;
        if (!std::filesystem::is_regular_file(files[i], error)) {
            throw DetectorError("cannot load the cat-face cascade " + files[i]);
        }
        names[i] = files[i].c_str();
    }
    std::array<char, kErrorSize> error{};
    search_ = std::make_unique<Search>(Search{module, nullptr});
    search_->handle = module.open(names.data(), static_cast<int>(names.size()), error.data(), error.size());
    if (search_->handle == nullptr) throw DetectorError(error.data());
}

CatFaceDetector::~CatFaceDetector() = default;

// Faces found in the padded gray photo and its mirror at each scale by each
// cascade, in the photo's own pixels.
std::vector<FaceHit> CatFaceDetector::searchFaces(const Bitmap& photo, int border) {
    FoundFaces found{Size{double(photo.width() + 2 * border), double(photo.height() + 2 * border)},
                     border, photo.width(), photo.height(), {}};
    std::array<char, kErrorSize> error{};
    const auto scales = searchScales(photo.width(), photo.height());
    if (search_->module.find(search_->handle, photo.bgra.data(), photo.width(), photo.height(), border,
                             scales.data(), static_cast<int>(scales.size()), kScaleStep,
                             smallestFaceSide(photo.width(), photo.height()), kMinNeighbors, &FoundFaces::add, &found,
                             error.data(), error.size()) != 0) {
        throw DetectorError(error.data());
    }
    return found.faces;
}

CatDetection CatFaceDetector::detect(const Bitmap& photo) {
    const int width = photo.width();
    const int height = photo.height();
    CatDetection detection;
    if (width <= 0 || height <= 0) return detection;

    // A canvas around the photo is left out of the search; boxes come back
    // into the whole photo.
    const PixelBox content = contentBox(photo);
    std::vector<FaceHit> hits;
    if (content == PixelBox{0, 0, width, height}) {
        hits = searchFaces(photo, searchBorder(width, height));
    } else {
        const Bitmap inside = *photo.cropped(content.x, content.y, content.width, content.height);
        hits = searchFaces(inside, searchBorder(content.width, content.height));
        for (FaceHit& hit : hits) hit.box = hit.box.offsetBy(content.x, content.y);
    }
    const Rect face = confirmedFace(hits);
    if (face.isNull()) return detection;
    const Rect body = bodyBoxAround(face, width, height);
    detection.objects.push_back({normalizedBox(body, width, height), {{std::string(kCatIdentifier), 1.0F}}});

    // GrabCut fails on a box it cannot work with, such as one that leaves it
    // no background to learn from: then there is no mask.
    const PixelBox lifted = liftSize(width, height);
    const double sx = double(lifted.width) / width;
    const double sy = double(lifted.height) / height;
    const Rect bodyLifted = Rect(body.minX() * sx, body.minY() * sy, body.width() * sx, body.height() * sy)
                                .intersection(Rect(0, 0, lifted.width, lifted.height));
    const pelto_face_box box = innerPixels(bodyLifted);
    std::vector<float> mask(std::size_t(lifted.width) * std::size_t(lifted.height));
    if (box.width > 0 && box.height > 0 &&
        search_->module.lift(photo.bgra.data(), width, height, box, kGrabCutIterations, lifted.width, lifted.height,
                             mask.data()) == 0 &&
        liftedShare(mask, lifted.width, box) >= kLeastLiftedShare) {
        detection.maskWidth = lifted.width;
        detection.maskHeight = lifted.height;
        detection.maskBytesPerRow = static_cast<std::size_t>(lifted.width) * sizeof(float);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(mask.data());
        detection.maskBytes.assign(bytes, bytes + mask.size() * sizeof(float));
    }
    return detection;
}

}  // namespace pelto::choice
