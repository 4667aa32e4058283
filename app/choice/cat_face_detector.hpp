#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/choice/detector_geometry.hpp"
#include "core/base/geometry.hpp"
#include "core/packs/bitmap.hpp"
#include "core/photo/animal_candidates.hpp"
#include "core/photo/fur_sampling.hpp"

namespace pelto::choice {

// The recogniser itself failed: a cascade is missing or cannot be read.
class DetectorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder of the cat-face cascades: PELTO_CASCADE_DIR when it is set, else
// the one found when Pelto was built.
std::filesystem::path cascadeFolder();

// What the search found in a photo: at most one cat, and the mask of the
// subject around it when one could be lifted.
struct CatDetection {
    std::vector<RecognizedObject> objects;
    int maskWidth = 0;
    int maskHeight = 0;
    std::size_t maskBytesPerRow = 0;
    std::vector<std::uint8_t> maskBytes;

    // A view of the mask, valid while this detection lives.
    std::optional<ForegroundMask> mask() const;
};

// Finds a cat's face with OpenCV's two frontal cat-face cascades and lifts the
// cat from the background with GrabCut. No dog recogniser ships with the
// platform, so a dog is never found. Each analysis makes its own detector:
// classifiers are not shared between threads. The OpenCV work runs in the face
// search module, opened with the first detector (face_search/face_search_abi.h).
class CatFaceDetector {
public:
    // Throws DetectorError when the face search module or either cascade
    // cannot be loaded.
    explicit CatFaceDetector(const std::filesystem::path& folder = cascadeFolder());
    ~CatFaceDetector();
    CatFaceDetector(const CatFaceDetector&) = delete;
    CatFaceDetector& operator=(const CatFaceDetector&) = delete;

    CatDetection detect(const Bitmap& photo);

private:
    struct Search;
    std::vector<FaceHit> searchFaces(const Bitmap& photo, int border);

    std::unique_ptr<Search> search_;
};

}  // namespace pelto::choice
