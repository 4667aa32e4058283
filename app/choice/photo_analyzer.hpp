#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include <QFuture>

#include "core/packs/bitmap.hpp"
#include "core/photo/photo_analysis.hpp"
#include "core/photo/photo_error.hpp"

namespace pelto::choice {

// The photo's species and fur colours. Throws PhotoError::unreadable for a file
// that is no readable photo, PhotoError::notACatOrDog when no cat is found, and
// DetectorError when the recogniser itself fails. Keeps nothing between calls.
PhotoAnalysis analyzePhoto(const std::filesystem::path& file);

// The same for a thumbnail already made, with the cascades of `cascades`.
PhotoAnalysis analyzeThumbnail(const Bitmap& thumbnail, const std::filesystem::path& cascades);

// The recogniser's own failure, as its message.
struct PhotoFailure {
    std::string message;
    friend bool operator==(const PhotoFailure&, const PhotoFailure&) = default;
};

// How an analysis ended, carried across threads.
using PhotoOutcome = std::variant<PhotoAnalysis, PhotoError, PhotoFailure>;

PhotoOutcome photoOutcome(const std::filesystem::path& file);

// analyzePhoto on the photo pool (photo_pool.hpp), never on the caller's
// thread. Cancelling the future stops the analysis at its next step, with no
// result.
QFuture<PhotoOutcome> analyzePhotoInBackground(const std::filesystem::path& file);

}  // namespace pelto::choice
