/*
 * Decides whether text or a path from outside may name something below a given folder. There are
 * two stages: joinInside checks the text alone and builds a path without touching the disk, and
 * ResolvedFolder::holds then looks at the file system, where a symlink could still lead elsewhere.
 * holds first tries plainlyBelow, which does not resolve the location, and otherwise compares the
 * resolved location with the folder as resolved once in the constructor.
 */
#include "core/packs/safe_path.hpp"

#include <string>
#include <system_error>

namespace pelto {

namespace {

bool hasUnsafeCharacter(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 name are negative and would compare
        // below 0x20; the cast keeps such names allowed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\') return true;
    }
    return false;
}

}  // namespace

bool isSafePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('/') != std::string_view::npos) return false;
    return !hasUnsafeCharacter(name);
}

std::optional<std::filesystem::path> joinInside(const std::filesystem::path& folder, std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || hasUnsafeCharacter(relative)) return std::nullopt;
    std::filesystem::path result = folder;
    bool any = false;
    std::size_t start = 0;
    // Splits at each '/': "a//b/./c" appends a, b and c. The text after a trailing '/' is one last
    // empty component, which is why start may equal the size.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view component = relative.substr(start, end - start);
        if (component == "..") return std::nullopt;
        if (!component.empty() && component != ".") {
            result /= std::string(component);
            any = true;
        }
        start = end + 1;
    }
    // Text such as "." or "./" has no real component and would name the folder itself.
    if (!any) return std::nullopt;
    return result;
}

bool staysInside(const std::filesystem::path& folder, const std::filesystem::path& location) {
    return ResolvedFolder(folder).holds(location);
}

ResolvedFolder::ResolvedFolder(const std::filesystem::path& folder) {
    Resolution resolution{folder, std::nullopt};
    std::error_code error;
    auto base = std::filesystem::weakly_canonical(folder, error);
    if (!error) resolution.canonical = std::move(base);
    resolution_ = std::make_shared<const Resolution>(std::move(resolution));
}

bool ResolvedFolder::holds(const std::filesystem::path& location) const {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(location, error);
    if (!std::filesystem::exists(status)) return true;
    if (!resolution_->canonical) return false;
    if (plainlyBelow(location, status)) return true;
    const auto& base = *resolution_->canonical;
    const auto target = std::filesystem::weakly_canonical(location, error);
    if (error) return false;
    // Component-wise prefix test, so "/p/packs-evil" is not inside "/p/packs".
    auto baseIt = base.begin();
    auto targetIt = target.begin();
    for (; baseIt != base.end(); ++baseIt, ++targetIt) {
        if (baseIt->empty() && std::next(baseIt) == base.end()) break;  // trailing separator
        if (targetIt == target.end() || *baseIt != *targetIt) return false;
    }
    return true;
}

bool ResolvedFolder::plainlyBelow(const std::filesystem::path& location, std::filesystem::file_status status) const {
    const auto& folder = resolution_->folder;
    auto folderIt = folder.begin();
    auto it = location.begin();
    for (; folderIt != folder.end(); ++folderIt, ++it) {
        if (folderIt->empty() && std::next(folderIt) == folder.end()) break;  // trailing separator
        if (it == location.end() || *folderIt != *it) return false;
    }
    // The folder itself is not below the folder; holds settles that case by resolving it.
    if (it == location.end()) return false;
    std::filesystem::path walked = folder;
    for (; it != location.end(); ++it) {
        if (it->empty() || *it == "." || *it == "..") return false;
        walked /= *it;
        if (std::next(it) == location.end()) break;
        std::error_code error;
        // symlink_status does not follow links, so a link to a directory fails here too and sends
        // holds to the full resolution.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(walked, error))) return false;
    }
    return !std::filesystem::is_symlink(status);
}

std::filesystem::path reportedLocation(const std::filesystem::path& folder, std::string_view relative) {
    // Joined as text because the path operator / would drop the folder when the right side is
    // absolute.
    std::string joined = folder.string();
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined.append(relative.data(), relative.size());
    return joined;
}

}  // namespace pelto
