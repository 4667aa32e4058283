#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

// Paths named by pack manifests (and by settings and pack indexes) are data from
// outside. These helpers keep them inside the folder they are meant for.
namespace pelto {

// One harmless path component: not empty, not "." or "..", and free of
// separators ('/' and '\\'), NUL and other control characters.
bool isSafePathComponent(std::string_view name);

// Joins a relative path written as text to a folder, or gives none when the text
// could leave the folder: empty, absolute, with a ".." component, a backslash,
// NUL or another control character. Empty and "." components are dropped.
std::optional<std::filesystem::path> joinInside(const std::filesystem::path& folder, std::string_view relative);

// False when an existing item at `location` resolves (through symlinks) to a
// place outside `folder`; true when it stays inside or does not exist.
bool staysInside(const std::filesystem::path& folder, const std::filesystem::path& location);

// A folder resolved through its symlinks once, for checking many locations
// against it at one resolution each (a pack's frames against its folder).
// Copies share the resolution.
class ResolvedFolder {
public:
    explicit ResolvedFolder(const std::filesystem::path& folder);

    // As staysInside, against the folder as it resolved when this was made. A
    // folder that could not be resolved holds no existing item.
    bool holds(const std::filesystem::path& location) const;

private:
    // True for a location below the folder by plain names none of which is a
    // symlink: such a path resolves inside the folder without resolving it.
    bool plainlyBelow(const std::filesystem::path& location, std::filesystem::file_status status) const;

    struct Resolution {
        std::filesystem::path folder;
        // None when the folder could not be resolved.
        std::optional<std::filesystem::path> canonical;
    };
    std::shared_ptr<const Resolution> resolution_;
};

// The text joined to the folder without giving the folder away, for reporting
// a location that joinInside refused ("/p" + "/etc/x" gives "/p//etc/x").
std::filesystem::path reportedLocation(const std::filesystem::path& folder, std::string_view relative);

}  // namespace pelto
