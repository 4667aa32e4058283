/*
 * Works out where the shipped data and the user's own files lie. Shipped items are looked up on
 * disk under one share folder at each call. User paths come from an environment variable or a
 * folder under home, and are returned without being checked or created.
 */
#include "app/base/resources.hpp"

#include <cstdlib>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QUrl>

#include "app/base/build_config.hpp"
#include "app/base/program_module.hpp"

namespace pelto {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path path(value);
    // A relative value would change meaning with the working folder.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

fs::path homeFolder() {
    if (auto home = absoluteVariable("HOME")) return *home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when the user has no entry, and then only the null result tells.
    // pw_dir points into the local buffer, so it is turned into a path before returning.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

fs::path baseFolder(const char* variable, const char* fallbackUnderHome) {
    if (auto folder = absoluteVariable(variable)) return *folder;
    return homeFolder() / fallbackUnderHome;
}

fs::path dataFolder() { return baseFolder("XDG_DATA_HOME", ".local/share") / "pelto"; }

}  // namespace

fs::path Resources::defaultShareFolder() {
    // Unlike the XDG variables, a relative value is accepted here.
    if (const char* override = std::getenv("PELTO_SHARE_DIR"); override != nullptr && *override != '\0') {
        return override;
    }
    return besideProgram("share") / "pelto";
}

Resources::Resources(fs::path shareFolder) : share_(std::move(shareFolder)) {}

std::optional<fs::path> Resources::folder(const char* name) const {
    std::error_code error;
    fs::path path = share_ / name;
    // With the error code, a folder that cannot be examined counts as missing instead of throwing.
    if (!fs::is_directory(path, error)) return std::nullopt;
    return path;
}

std::optional<fs::path> Resources::packs() const { return folder("Packs"); }
std::optional<fs::path> Resources::previews() const { return folder("Previews"); }
std::optional<fs::path> Resources::props() const { return folder("Props"); }
std::optional<fs::path> Resources::packServer() const { return folder("pack-server"); }

std::optional<fs::path> Resources::welcomeImage() const {
    std::error_code error;
    fs::path path = share_ / "Welcome.jpg";
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::optional<std::string> packServerURL(const Resources& resources) {
    // A configured address wins without a look at the disk.
    if (!build_config::packsURL.empty()) return std::string(build_config::packsURL);
    const auto tree = resources.packServer();
    if (!tree) return std::nullopt;
    std::error_code error;
    // The share folder may be relative, but a file: URL needs an absolute path.
    const fs::path absolute = fs::absolute(*tree, error).lexically_normal();
    if (error) return std::nullopt;
    // Full encoding turns a space in the path into %20.
    return QUrl::fromLocalFile(QFile::decodeName(absolute.c_str())).toString(QUrl::FullyEncoded).toStdString();
}

fs::path userPacksFolder() { return dataFolder() / "Packs"; }

fs::path userDownloadsFolder() { return dataFolder() / "Downloads"; }

fs::path settingsFile() { return baseFolder("XDG_CONFIG_HOME", ".config") / "pelto" / "settings.json"; }

}  // namespace pelto
