#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <QLocale>
#include <QString>

#include "core/packs/manifest.hpp"

namespace pelto::shell {

// Opening at login is an XDG autostart entry named after the application id.
class LaunchAtLogin {
public:
    // The entry in $XDG_CONFIG_HOME/autostart (~/.config/autostart without it).
    static std::filesystem::path defaultEntryFile();

    // program: the absolute path the entry starts.
    LaunchAtLogin(std::filesystem::path entryFile, std::filesystem::path program);

    // The default entry, starting the program that is running now.
    static LaunchAtLogin forRunningProgram();

    // On when the entry exists and is not hidden (a desktop may hide an entry
    // instead of removing it when the user turns it off).
    bool isEnabled() const;

    // Writes or removes the entry. A failure is logged and changes nothing
    // else; the result only says whether it worked.
    bool setEnabled(bool enabled) const;

    std::string entryText() const;

private:
    [[nodiscard]] std::optional<std::string> change(bool enabled) const;

    std::filesystem::path entryFile_;
    std::filesystem::path program_;
};

// A program path as one argument of an entry's Exec key: quoted, with the
// characters the quoting reserves escaped, then escaped again as a string value.
std::string desktopExecArgument(std::string_view program);

// The text beside the Settings size control: a percentage for smooth art, a
// whole multiple ("3×") for pixel art, empty without a character.
QString sizeLabel(const std::optional<Manifest::Render>& render, int sizeStep, const QLocale& locale = QLocale());

}  // namespace pelto::shell
