/*
 * Takes a photo from file to thumbnail, through cat detection, to the analysis of what was
 * detected. The direct calls throw, while photoOutcome and the background call run the same steps
 * inside outcomeOf, which turns exceptions into values.
 */
#include "app/choice/photo_analyzer.hpp"

#include <optional>

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include "app/choice/cat_face_detector.hpp"
#include "app/choice/photo_pool.hpp"
#include "app/choice/photo_thumbnail.hpp"

namespace pelto::choice {

PhotoAnalysis analyzeThumbnail(const Bitmap& thumbnail, const std::filesystem::path& cascades) {
    CatFaceDetector detector(cascades);
    const CatDetection detection = detector.detect(thumbnail);
    return analyzeRecognizedPhoto(thumbnail, detection.objects, detection.mask());
}

PhotoAnalysis analyzePhoto(const std::filesystem::path& file) {
    return analyzeThumbnail(photoThumbnail(file), cascadeFolder());
}

namespace {

template <typename Analysis>
PhotoOutcome outcomeOf(Analysis analysis) {
    try {
        return analysis();
    } catch (const PhotoError& error) {
        return error;
    } catch (const std::exception& error) {
        // The recogniser's own failure, or one of the machine's.
        return PhotoFailure{error.what()};
    }
}

}  // namespace

PhotoOutcome photoOutcome(const std::filesystem::path& file) {
    return outcomeOf([&file] { return analyzePhoto(file); });
}

QFuture<PhotoOutcome> analyzePhotoInBackground(const std::filesystem::path& file) {
    // The path is captured by copy, since the caller's reference may be gone before a pool thread
    // starts the task.
    return QtConcurrent::run(&photoPool(), [file](QPromise<PhotoOutcome>& promise) {
        // A newer photo cancels this one: it stops between the reading and
        // the search, the two long steps.
        std::optional<Bitmap> thumbnail;
        PhotoOutcome outcome = outcomeOf([&]() -> PhotoAnalysis {
            thumbnail = photoThumbnail(file);
            // The empty analysis only serves to leave the lambda: a cancelled promise stays
            // cancelled, so the check below drops it.
            if (promise.isCanceled()) return {};
            return analyzeThumbnail(*thumbnail, cascadeFolder());
        });
        if (!promise.isCanceled()) promise.addResult(std::move(outcome));
    });
}

}  // namespace pelto::choice
