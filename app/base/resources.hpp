#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "pelto_app_export.hpp"

namespace pelto {

// The data the program ships with, in its share folder: PELTO_SHARE_DIR when
// that is set and not empty, else <folder of the program>/../share/pelto. Each
// item is none when it is missing, so a partial install degrades instead of
// failing.
class PELTO_APP_EXPORT Resources {
public:
    static std::filesystem::path defaultShareFolder();

    explicit Resources(std::filesystem::path shareFolder = defaultShareFolder());

    const std::filesystem::path& shareFolder() const { return share_; }

    std::optional<std::filesystem::path> packs() const;         // installed with the program
    std::optional<std::filesystem::path> previews() const;      // preview packs, downloaded on choice
    std::optional<std::filesystem::path> props() const;         // prop pictures, one folder per style
    std::optional<std::filesystem::path> welcomeImage() const;  // Welcome.jpg
    std::optional<std::filesystem::path> packServer() const;    // the bundled pack-server tree

private:
    std::optional<std::filesystem::path> folder(const char* name) const;

    std::filesystem::path share_;
};

// The pack server's base URL: the configured one, else the bundled tree as a
// file: URL; none when neither exists.
std::optional<std::string> packServerURL(const Resources& resources);

// The user's own places, after the XDG base directories (a variable that is
// unset, empty or not absolute counts as absent).
std::filesystem::path userPacksFolder();      // $XDG_DATA_HOME/pelto/Packs
std::filesystem::path userDownloadsFolder();  // beside it: where installs are staged
std::filesystem::path settingsFile();         // $XDG_CONFIG_HOME/pelto/settings.json

}  // namespace pelto
