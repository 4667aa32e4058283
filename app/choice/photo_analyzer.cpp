#include "app/choice/photo_analyzer.hpp"

#include <QtConcurrent/QtConcurrentRun>

#include "app/choice/cat_face_detector.hpp"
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

PhotoOutcome photoOutcome(const std::filesystem::path& file) {
    try {
        return analyzePhoto(file);
    } catch (const PhotoError& error) {
        return error;
    } catch (const std::exception& error) {
        // The recogniser's own failure, or one of the machine's.
        return PhotoFailure{error.what()};
    }
}

QFuture<PhotoOutcome> analyzePhotoInBackground(const std::filesystem::path& file) {
    return QtConcurrent::run([file] { return photoOutcome(file); });
}

}  // namespace pelto::choice
