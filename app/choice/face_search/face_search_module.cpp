// The OpenCV side of the cat-face search, built as its own module; see
// face_search_abi.h for why.
#include "app/choice/face_search/face_search_abi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

// C linkage keeps the name unmangled and default visibility exports it, so the program can find
// each function by its plain name.
#define PELTO_EXPORT extern "C" __attribute__((visibility("default")))

// The program holds only a pointer to this. A classifier's place in the vector is the cascade
// number that the search reports.
struct pelto_face_search {
    std::vector<cv::CascadeClassifier> classifiers;
};

namespace {

// Cuts a long message to fit and always terminates it: a buffer of 8 takes 7 bytes and the zero. A
// null or empty buffer is left alone.
void writeError(char* error, std::size_t size, const std::string& message) {
    if (error == nullptr || size == 0) return;
    const std::size_t length = std::min(message.size(), size - 1);
    std::memcpy(error, message.data(), length);
    error[length] = '\0';
}

}  // namespace

PELTO_EXPORT int pelto_face_search_abi(void) { return PELTO_FACE_SEARCH_ABI; }

PELTO_EXPORT pelto_face_search* pelto_face_search_open(const char* const* cascadeFiles, int count, char* error,
                                                       size_t errorSize) {
    // Owned here until the release at the end, so an early return also frees the cascades loaded
    // so far.
    auto search = std::make_unique<pelto_face_search>();
    for (int i = 0; i < count; ++i) {
        bool loaded = false;
        try {
            cv::CascadeClassifier classifier;
            loaded = classifier.load(cascadeFiles[i]);
            if (loaded) search->classifiers.push_back(std::move(classifier));
        } catch (const std::exception&) {
            // No exception may cross the plain C boundary, so one thrown while loading counts as
            // an unreadable file.
            loaded = false;
        }
        if (!loaded) {
            writeError(error, errorSize, std::string("cannot load the cat-face cascade ") + cascadeFiles[i]);
            return nullptr;
        }
    }
    return search.release();
}

PELTO_EXPORT void pelto_face_search_close(pelto_face_search* search) { delete search; }

PELTO_EXPORT int pelto_face_search_find(pelto_face_search* search, const uint8_t* bgra, int width, int height,
                                        int border, const double* scales, int scaleCount, double step, int minSide,
                                        int minNeighbors, pelto_face_found found, void* context, char* error,
                                        size_t errorSize) {
    // A failure becomes -1 here instead of leaving through the C interface. Faces passed to
    // `found` before it have already been reported.
    try {
        // OpenCV only reads the pixels through this header.
        const cv::Mat photo(height, width, CV_8UC4, const_cast<uint8_t*>(bgra));
        cv::Mat gray;
        cv::cvtColor(photo, gray, cv::COLOR_BGRA2GRAY);
        // Equalizing comes before padding, so the repeated edge pixels do not weigh in the
        // histogram.
        cv::equalizeHist(gray, gray);
        cv::Mat padded;
        cv::copyMakeBorder(gray, padded, border, border, border, border, cv::BORDER_REPLICATE);
        for (int s = 0; s < scaleCount; ++s) {
            cv::Mat searched = padded;
            if (scales[s] != 1.0) {
                // The padding is scaled along with the photo: 400 x 300 with a border of 50 is 500
                // x 400 padded, and 250 x 200 at scale 0.5.
                const cv::Size size(static_cast<int>(std::lround(padded.cols * scales[s])),
                                    static_cast<int>(std::lround(padded.rows * scales[s])));
                cv::resize(padded, searched, size, 0, 0, cv::INTER_AREA);
            }
            // The cascades are not symmetric: a face turned one way is found
            // only in one of the two images.
            cv::Mat mirrored;
            cv::flip(searched, mirrored, 1);
            // The smallest window shrinks with the image, so it covers the same part of the photo
            // at every scale: 60 pixels become 30 at 0.5. It never falls below 1.
            const int side = std::max(1, static_cast<int>(std::lround(minSide * scales[s])));
            for (std::size_t c = 0; c < search->classifiers.size(); ++c) {
                for (const bool isMirror : {false, true}) {
                    std::vector<cv::Rect> boxes;
                    search->classifiers[c].detectMultiScale(isMirror ? mirrored : searched, boxes, step, minNeighbors,
                                                            0, cv::Size(side, side));
                    for (const cv::Rect& box : boxes) {
                        // Counts from the other edge: in an image 200 wide, a mirrored box at 30
                        // with width 40 lies at 200 - 30 - 40 = 130. Heights need no change.
                        const int x = isMirror ? searched.cols - box.x - box.width : box.x;
                        found(context, {x, box.y, box.width, box.height}, searched.cols, searched.rows, s,
                              static_cast<int>(c));
                    }
                }
            }
        }
        return 0;
    } catch (const std::exception& failure) {
        writeError(error, errorSize, failure.what());
        return -1;
    }
}

PELTO_EXPORT int pelto_face_search_lift(const uint8_t* bgra, int width, int height, pelto_face_box body,
                                        int iterations, int maskWidth, int maskHeight, float* mask) {
    try {
        const cv::Mat photo(height, width, CV_8UC4, const_cast<uint8_t*>(bgra));
        cv::Mat bgr;
        cv::cvtColor(photo, bgr, cv::COLOR_BGRA2BGR);
        if (maskWidth != width || maskHeight != height) {
            cv::resize(bgr, bgr, cv::Size(maskWidth, maskHeight), 0, 0, cv::INTER_AREA);
        }
        cv::Mat labels(maskHeight, maskWidth, CV_8UC1, cv::Scalar(cv::GC_BGD));
        cv::Mat background;
        cv::Mat foreground;
        // GrabCut seeds its colour models from the calling thread's generator,
        // whose state is whatever that thread's earlier work left: a fixed seed
        // makes one photo give one subject on whichever thread reads it.
        cv::theRNG() = cv::RNG(0x9e3779b9U);
        // Everything outside the box is taken as certain background; only pixels inside it can
        // become subject.
        cv::grabCut(bgr, labels, cv::Rect(body.x, body.y, body.width, body.height), background, foreground,
                    iterations, cv::GC_INIT_WITH_RECT);
        // Both the certain and the probable foreground count as subject. The comparisons yield 255
        // for true, which is why the conversion below divides by 255 to reach 1.
        const cv::Mat subject = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
        // Wraps the caller's floats without copying. Size and type already match what convertTo
        // needs, so it writes straight into them; with a mismatch it would allocate its own buffer
        // and leave `mask` untouched.
        cv::Mat out(maskHeight, maskWidth, CV_32F, mask);
        subject.convertTo(out, CV_32F, 1.0 / 255.0);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}
