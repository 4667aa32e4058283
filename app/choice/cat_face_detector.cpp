#include "app/choice/cat_face_detector.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "app/choice/detector_geometry.hpp"

namespace pelto::choice {
namespace {

constexpr std::array<const char*, 2> kCascadeFiles{"haarcascade_frontalcatface.xml",
                                                   "haarcascade_frontalcatface_extended.xml"};
// The photo at full size, then halved: a face that fills a close-up is too big
// for the cascades' windows at full size.
constexpr std::array<double, 2> kSearchScales{1.0, 0.5};
constexpr int kMinNeighbors = 3;
constexpr int kGrabCutIterations = 4;

Rect rectOf(const cv::Rect& box) { return {double(box.x), double(box.y), double(box.width), double(box.height)}; }

// The whole pixels inside a box already clipped to the image.
cv::Rect innerPixels(const Rect& box) {
    const int x0 = static_cast<int>(std::ceil(box.minX()));
    const int y0 = static_cast<int>(std::ceil(box.minY()));
    const int x1 = static_cast<int>(std::floor(box.maxX()));
    const int y1 = static_cast<int>(std::floor(box.maxY()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

std::filesystem::path cascadeFolder() {
    if (const char* folder = std::getenv("PELTO_CASCADE_DIR"); folder != nullptr && *folder != '\0') return folder;
    return PELTO_CASCADE_DIR;
}

std::optional<ForegroundMask> CatDetection::mask() const {
    if (maskBytes.empty()) return std::nullopt;
    return ForegroundMask{maskWidth, maskHeight, maskBytesPerRow, maskBytes};
}

struct CatFaceDetector::Cascades {
    std::array<cv::CascadeClassifier, kCascadeFiles.size()> classifiers;
};

CatFaceDetector::CatFaceDetector(const std::filesystem::path& folder) : cascades_(std::make_unique<Cascades>()) {
    for (std::size_t i = 0; i < kCascadeFiles.size(); ++i) {
        const auto file = folder / kCascadeFiles[i];
        bool loaded = false;
        try {
            std::error_code error;
            loaded = std::filesystem::is_regular_file(file, error) && cascades_->classifiers[i].load(file.string());
        } catch (const cv::Exception&) {
            loaded = false;
        }
        if (!loaded) throw DetectorError("cannot load the cat-face cascade " + file.string());
    }
}

CatFaceDetector::~CatFaceDetector() = default;

// Faces found in the padded gray photo at each scale by each cascade, in the
// photo's own pixels.
std::vector<Rect> CatFaceDetector::searchFaces(const cv::Mat& padded, int border, int width, int height) {
    std::vector<Rect> faces;
    const Size paddedSize{double(padded.cols), double(padded.rows)};
    for (const double scale : kSearchScales) {
        cv::Mat searched = padded;
        if (scale != 1.0) {
            const cv::Size size(static_cast<int>(std::lround(padded.cols * scale)),
                                static_cast<int>(std::lround(padded.rows * scale)));
            cv::resize(padded, searched, size, 0, 0, cv::INTER_AREA);
        }
        const Size searchedSize{double(searched.cols), double(searched.rows)};
        for (auto& classifier : cascades_->classifiers) {
            std::vector<cv::Rect> found;
            classifier.detectMultiScale(searched, found, 1.1, kMinNeighbors);
            for (const cv::Rect& box : found) {
                faces.push_back(photoBoxOf(rectOf(box), paddedSize, searchedSize, border, width, height));
            }
        }
    }
    return faces;
}

CatDetection CatFaceDetector::detect(const Bitmap& photo) {
    const int width = photo.width();
    const int height = photo.height();
    CatDetection detection;
    if (width <= 0 || height <= 0) return detection;
    // OpenCV only reads the pixels through this header.
    const cv::Mat bgra(height, width, CV_8UC4, const_cast<std::uint8_t*>(photo.bgra.data()));

    Rect face;
    try {
        cv::Mat gray;
        cv::cvtColor(bgra, gray, cv::COLOR_BGRA2GRAY);
        cv::equalizeHist(gray, gray);
        const int border = searchBorder(width, height);
        cv::Mat padded;
        cv::copyMakeBorder(gray, padded, border, border, border, border, cv::BORDER_REPLICATE);
        face = largestBox(searchFaces(padded, border, width, height));
    } catch (const cv::Exception& error) {
        throw DetectorError(error.what());
    }
    if (face.isNull()) return detection;
    const Rect body = bodyBoxAround(face, width, height);
    detection.objects.push_back({normalizedBox(body, width, height), {{std::string(kCatIdentifier), 1.0F}}});

    // GrabCut fails on a box it cannot work with, such as one that leaves it
    // no background to learn from: then there is no mask.
    try {
        cv::Mat bgr;
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
        cv::Mat labels(height, width, CV_8UC1, cv::Scalar(cv::GC_BGD));
        cv::Mat background;
        cv::Mat foreground;
        cv::grabCut(bgr, labels, innerPixels(body), background, foreground, kGrabCutIterations,
                    cv::GC_INIT_WITH_RECT);
        const cv::Mat subject = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
        cv::Mat mask;
        subject.convertTo(mask, CV_32F, 1.0 / 255.0);
        detection.maskWidth = mask.cols;
        detection.maskHeight = mask.rows;
        detection.maskBytesPerRow = mask.step[0];
        detection.maskBytes.assign(mask.data, mask.data + mask.step[0] * static_cast<std::size_t>(mask.rows));
    } catch (const cv::Exception&) {
        detection.maskBytes.clear();
    }
    return detection;
}

}  // namespace pelto::choice
