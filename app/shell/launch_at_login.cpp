/*
 * Turns opening at login on and off by writing or removing one entry file, and reads that file
 * back to tell which it is. The file is the only record, so a change made by the desktop itself
 * shows at the next isEnabled(). setEnabled() goes through change(), which writes entryText() with
 * the program path escaped by desktopExecArgument(). sizeLabel() stands apart and only formats the
 * size setting.
 */
#include "app/shell/launch_at_login.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include "app/base/log.hpp"

namespace pelto::shell {
namespace {

constexpr std::string_view kEntryName = "org.pelto.Pelto.desktop";

// A trailing carriage return goes too, so a file with CRLF line ends parses the same.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// An unset or empty variable also falls back to the home folder, as an empty path is not absolute.
std::filesystem::path LaunchAtLogin::defaultEntryFile() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // The XDG rules ignore a relative value.
    if (configHome && std::filesystem::path(configHome).is_absolute()) {
        base = configHome;
    } else {
        base = std::filesystem::path(QDir::homePath().toStdString()) / ".config";
    }
    return base / "autostart" / kEntryName;
}

LaunchAtLogin::LaunchAtLogin(std::filesystem::path entryFile, std::filesystem::path program)
    : entryFile_(std::move(entryFile)), program_(std::move(program)) {}

LaunchAtLogin LaunchAtLogin::forRunningProgram() {
    // Qt reads /proc/self/exe: the real file, however the program was started.
    return LaunchAtLogin(defaultEntryFile(), QCoreApplication::applicationFilePath().toStdString());
}

bool LaunchAtLogin::isEnabled() const {
    std::ifstream in(entryFile_);
    if (!in) return false;
    std::string line;
    bool inMainGroup = false;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line);
        if (text.starts_with('[')) {
            // Hidden counts only inside this group; a key of the same name in another group is
            // passed over.
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        const auto equals = text.find('=');
        if (!inMainGroup || equals == std::string::npos) continue;
        if (trimmed(std::string_view(text).substr(0, equals)) == "Hidden" &&
            trimmed(std::string_view(text).substr(equals + 1)) == "true") {
            return false;
        }
    }
    // An entry without a Hidden key is on.
    return true;
}

std::string LaunchAtLogin::entryText() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pelto\n"
           "Comment=Pets that live on your desktop\n"
           "Exec=" + desktopExecArgument(program_.string()) + "\n"
           "Icon=org.pelto.Pelto\n"
           "Terminal=false\n";
}

bool LaunchAtLogin::setEnabled(bool enabled) const {
    const auto failure = change(enabled);
    if (failure) appLogger().error("Launch at login gagal diubah: " + *failure);
    return !failure;
}

std::optional<std::string> LaunchAtLogin::change(bool enabled) const {
    std::error_code error;
    if (!enabled) {
        // Removing an entry that is not there sets no error, so turning off twice succeeds.
        std::filesystem::remove(entryFile_, error);
        if (error) return error.message() + ": " + entryFile_.string();
        return std::nullopt;
    }
    std::filesystem::create_directories(entryFile_.parent_path(), error);
    if (error) return error.message() + ": " + entryFile_.parent_path().string();
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves the earlier entry as it was.
    QSaveFile file(QString::fromStdString(entryFile_.string()));
    const std::string text = entryText();
    // Unbuffered, as the settings file is written: a write the disk refuses
    // fails here rather than unseen in commit(), which would leave an empty entry.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        return file.errorString().toStdString() + ": " + entryFile_.string();
    }
    return std::nullopt;
}

// Two passes, in this order because a reader undoes the string escapes before the quoting:
// /opt/a$b%c is first quoted as "/opt/a\$b%c" and then stored as "/opt/a\\$b%%c". One backslash in
// the path ends up as four.
std::string desktopExecArgument(std::string_view program) {
    // Inside double quotes the Exec rules reserve ", `, $ and the backslash.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The value is also a string of the file format, read before the quoting:
    // backslashes and control characters take their string escapes, and a
    // percent sign would be read as a field code.
    std::string value;
    for (char c : quoted) {
        switch (c) {
            case '\\': value += "\\\\"; break;
            case '\n': value += "\\n"; break;
            case '\t': value += "\\t"; break;
            case '\r': value += "\\r"; break;
            case '%': value += "%%"; break;
            default: value += c;
        }
    }
    return value;
}

QString sizeLabel(const std::optional<Manifest::Render>& render, int sizeStep, const QLocale& locale) {
    if (!render) return {};
    if (render->filter == Manifest::Render::Filter::linear) {
        // Each step is a factor of 1.25, held to four steps either way: step 2 gives 1.5625, shown
        // as 156 percent, and step -4 gives 41 percent.
        const double scale = std::pow(1.25, std::clamp(sizeStep, -4, 4));
        return locale.toString(std::lround(scale * 100)) + locale.percent();
    }
    // Pixel art moves by whole multiples from the rounded default, kept from 1 to 10: a default of
    // 2.6 with step 1 gives 4, and a default of 3 with step -5 stops at 1.
    const double whole = std::clamp(std::round(render->defaultScale) + sizeStep, 1.0, 10.0);
    return locale.toString(static_cast<int>(whole)) + QChar(0x00D7);
}

}  // namespace pelto::shell
