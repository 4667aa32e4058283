/*
 * Holds the settings object in memory and writes the whole of it back after a change. Construction
 * fills values_ from the file; a read asks overlay_ first and then values_, while set() and
 * remove() touch values_ alone. Both end in changed(), which flushes at once or leaves the flush
 * to the scheduler. flush() clears unwritten_ only after write() has succeeded, and write() first
 * moves a file that load() found corrupt out of the way.
 */
#include "app/base/settings_store.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>

#include "app/base/log.hpp"
#include "app/base/settings_file.hpp"
#include "app/base/settings_parsing.hpp"

namespace pelto {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string lowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::optional<bool> booleanFromText(std::string_view text) {
    const std::string word = lowercase(text);
    if (word == "yes" || word == "true" || word == "1") return true;
    if (word == "no" || word == "false" || word == "0") return false;
    return std::nullopt;
}

std::optional<double> finiteNumber(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<std::int64_t> integerFromNumber(double number) {
    // 2^63 is exact as a double; anything from there up does not fit.
    constexpr double limit = 9223372036854775808.0;
    const double whole = std::trunc(number);
    // Written as a negated range so that NaN is refused too. The lower bound fits and the upper
    // does not: -2^63 passes and 2^63 fails, while -0.9 has already become 0.
    if (!(whole >= -limit && whole < limit)) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> integerFromJSON(const json& value) {
    // Asked first because is_number_integer() is true for unsigned values as well, and reading
    // 9223372036854775808 as signed there would wrap to a negative number.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    // Read without a detour through double, which would turn 9007199254740993 into
    // 9007199254740992.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (const auto number = finiteNumber(value)) return integerFromNumber(*number);
    if (value.is_string()) {
        if (const auto number = parseSettingNumber(value.get_ref<const std::string&>())) return integerFromNumber(*number);
    }
    return std::nullopt;
}

// Missing folders are made private, as the base-directory rules ask.
bool makeFolders(const fs::path& folder, std::string& problem) {
    std::error_code error;
    // The recursion ends at the first folder that exists, or at the empty parent of a bare file
    // name.
    if (folder.empty() || fs::is_directory(folder, error)) return true;
    if (!makeFolders(folder.parent_path(), problem)) return false;
    // Another process may have made the folder since the check, so EEXIST is no failure.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::optional<double> parseSettingNumber(std::string_view text) {
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character it cannot use, so "12px" leaves stop short of end
    // and is refused. It also reads "inf" and "nan", which the last test turns away.
    if (error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

SettingsStore::Overlay SettingsStore::overlayFromArguments(const std::vector<std::string>& arguments) {
    Overlay overlay;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone dash and a last argument without a value are passed over. In "prog -a -b c" the
        // one pair is a = "-b": the value is skipped as a key, and c comes last.
        if (argument.size() < 2 || argument.front() != '-' || i + 1 >= arguments.size()) continue;
        // The value may itself start with a dash: "-debugStartX -0.5".
        overlay[argument.substr(1)] = arguments[i + 1];
        ++i;
    }
    return overlay;
}

SettingsStore::SettingsStore(fs::path file, Overlay overlay) : file_(std::move(file)), overlay_(std::move(overlay)) {
    load();
}

SettingsStore::~SettingsStore() { flush(); }

void SettingsStore::load() {
    const SettingsFileRead read = readSettingsFile(file_);
    if (read.kind == SettingsFileRead::Kind::missing) return;  // the first run: nothing stored yet
    std::optional<json> parsed;
    // A kind other than read leaves parsed empty and so counts as damage, with values_ still the
    // empty object.
    if (read.kind == SettingsFileRead::Kind::read) parsed = parseSettingsText(read.bytes);
    if (!parsed) {
        corrupt_ = true;
        appLogger().error("Settings file is damaged, using the defaults: " + file_.string());
        return;
    }
    values_ = std::move(*parsed);
}

const json* SettingsStore::stored(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &*found;
}

const std::string* SettingsStore::overlaid(std::string_view key) const {
    const auto found = overlay_.find(key);
    return found == overlay_.end() ? nullptr : &found->second;
}

bool SettingsStore::contains(std::string_view key) const { return overlaid(key) || stored(key); }

std::optional<bool> SettingsStore::boolean(std::string_view key) const {
    // An overlay text that is no Boolean word gives none here; the stored value is not tried
    // instead.
    if (const auto* text = overlaid(key)) return booleanFromText(*text);
    if (const auto* value = stored(key); value && value->is_boolean()) return value->get<bool>();
    return std::nullopt;
}

std::optional<double> SettingsStore::number(std::string_view key) const {
    if (const auto* text = overlaid(key)) return parseSettingNumber(*text);
    if (const auto* value = stored(key)) return finiteNumber(*value);
    return std::nullopt;
}

std::optional<std::int64_t> SettingsStore::integer(std::string_view key) const {
    if (const auto* text = overlaid(key)) {
        const auto number = parseSettingNumber(*text);
        return number ? integerFromNumber(*number) : std::nullopt;
    }
    if (const auto* value = stored(key)) return integerFromJSON(*value);
    return std::nullopt;
}

std::optional<std::string> SettingsStore::text(std::string_view key) const {
    if (const auto* text = overlaid(key)) return *text;
    const auto* value = stored(key);
    if (value == nullptr) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    // Infinity and NaN give none, since dump() would write them as null. A stored 3 reads "3" and
    // 3.0 reads "3.0".
    if (value->is_number_integer() || finiteNumber(*value)) return value->dump();
    return std::nullopt;
}

std::optional<json> SettingsStore::value(std::string_view key) const {
    if (const auto* text = overlaid(key)) return json(*text);
    if (const auto* value = stored(key)) return *value;
    return std::nullopt;
}

void SettingsStore::set(std::string_view key, json value) {
    const auto found = values_.find(key);
    // JSON equality compares numbers by value, so setting 1.0 over a stored 1 keeps the integer
    // and writes nothing.
    if (found != values_.end() && *found == value) return;
    values_[std::string(key)] = std::move(value);
    changed();
}

void SettingsStore::remove(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    changed();
}

void SettingsStore::changed() {
    unwritten_ = true;
    if (!scheduler_) {
        flush();
        return;
    }
    // The callback holds a bare this, so the scheduler must not run it once the store is gone. One
    // that comes after an explicit flush() finds nothing unwritten and does nothing.
    scheduler_(kWriteDelay, [this] { flush(); });
}

void SettingsStore::deferWrites(WriteScheduler scheduler) {
    scheduler_ = std::move(scheduler);
    // Without a scheduler no later call would come for a change already waiting.
    if (!scheduler_) flush();
}

void SettingsStore::flush() {
    if (unwritten_ && write()) unwritten_ = false;
}

bool SettingsStore::moveCorruptFileAside() {
    try {
        moveCorruptCopyAside(file_);
    } catch (const fs::filesystem_error& error) {
        // Gone already (removed by hand, say): nothing is left to keep.
        std::error_code ignored;
        // symlink_status looks at the link itself, so a link with a missing target still counts as
        // a file to keep.
        if (fs::exists(fs::symlink_status(file_, ignored))) {
            appLogger().error("Damaged settings file could not be set aside: " + file_.string() + ": " +
                              error.code().message());
            // corrupt_ stays set, so the next write tries the move again before it touches the
            // file.
            return false;
        }
    }
    corrupt_ = false;
    return true;
}

bool SettingsStore::write() {
    // A corrupt file that cannot be moved aside is not overwritten either.
    if (corrupt_ && !moveCorruptFileAside()) return false;

    auto failed = [this](const std::string& problem) {
        appLogger().error("Settings could not be saved: " + file_.string() + ": " + problem);
        return false;
    };
    std::string problem;
    if (!makeFolders(file_.parent_path(), problem)) return failed(problem);

    // The replace handler puts U+FFFD for invalid UTF-8; the default one would throw, and one bad
    // text would keep all settings from being saved.
    const std::string text = values_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    QSaveFile out(QFile::decodeName(file_.c_str()));
    // Unbuffered, so that a write the disk refuses (full, over quota) fails
    // here; through the buffer it failed unseen in commit(), which then put an
    // empty file in place of the settings.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(out.errorString().toStdString());
    // The temporary file becomes the settings file, so it gets the final mode now.
    if (::fchmod(out.handle(), 0600) != 0) {
        // Taken before cancelWriting(), whose own system calls may change errno.
        const std::string reason = std::strerror(errno);
        out.cancelWriting();
        return failed(reason);
    }
    // A short write counts as a failure, so a truncated text does not reach commit().
    if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        const std::string reason = out.errorString().toStdString();
        out.cancelWriting();
        return failed(reason);
    }
    if (!out.commit()) return failed(out.errorString().toStdString());
    return true;
}

}  // namespace pelto
