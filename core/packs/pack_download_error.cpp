/*
 * Builds the download failure value and its text. Each factory pairs a case with the payload type
 * that belongs to it, and the constructor renders the text once, so what() only hands out a stored
 * string.
 */
#include "core/packs/pack_download_error.hpp"

#include <ostream>

namespace pelto {

// describe() reads this object while it is still being built; that works because kind_ and
// payload_ are declared ahead of description_ and so are already set.
PackDownloadError::PackDownloadError(Kind kind, Payload payload)
    : kind_(kind), payload_(std::move(payload)), description_(describe(*this)) {}

PackDownloadError PackDownloadError::badResponse(int status) { return {Kind::badResponse, status}; }
PackDownloadError PackDownloadError::corrupt(std::string path) { return {Kind::corrupt, std::move(path)}; }
PackDownloadError PackDownloadError::invalidIndex() { return {Kind::invalidIndex, std::monostate{}}; }

std::string describe(const PackDownloadError& error) {
    std::string text(toString(error.kind()));
    // Appended piece by piece: GCC 12 at -O3 misreads "(" + std::to_string(n) as an overlapping copy.
    if (const int* status = std::get_if<int>(&error.payload())) {
        text.append("(").append(std::to_string(*status)).append(")");
    }
    if (const std::string* path = std::get_if<std::string>(&error.payload())) {
        text.append("(\"").append(*path).append("\")");
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const PackDownloadError& error) { return out << describe(error); }

}  // namespace pelto
