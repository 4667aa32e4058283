#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/base/resources.hpp"
#include "pelto_app_export.hpp"

namespace pelto {

// A text that is wholly a finite decimal number ("0.25", "-3", "1e3"), as the
// store reads numbers from the command line; for settings kept as text and read
// as a number.
std::optional<double> parseSettingNumber(std::string_view text);

// The user's settings: one JSON object in a file, written whole and atomically
// (mode 0600). Launch arguments "-key value" lie over it: they win for every key
// and are never written. Main thread only.
//
// Setting a value it already holds changes nothing. Each change is written at
// once, unless writes are deferred: then they wait for a quiet second, so a burst
// of changes (a slider dragged, clicks counted one by one) costs one write
// rather than one each. flush() writes what is waiting, and the store flushes as
// it goes; the owner flushes after a discrete act of the user (a choice, a
// toggle), which must not wait for the quiet second.
//
// Reads are typed, and a value of another type counts as absent:
// - boolean: a JSON Boolean; over the command line YES, NO, true, false (any
//   letter case), 1 or 0.
// - number: a finite JSON number; over the command line a text that is wholly a
//   finite decimal number.
// - integer: a number (or, from the file, a text that is wholly a number) that
//   fits 64 bits, with any fraction cut off.
// - text: a JSON text, or a number written as text.
// - value: the JSON as stored (dictionaries, data); a command-line value is a text.
//
// A file that is not a JSON object (or is refused by parseSettingsText, or is
// no regular file) gives defaults and one log line. Just before the first
// write it is moved aside under a name of its own (moveCorruptCopyAside), so
// nothing is lost. A write that fails is logged and the value stays in memory.
class PELTO_APP_EXPORT SettingsStore {
public:
    using Overlay = std::map<std::string, std::string, std::less<>>;

    // The "-key value" pairs of a command line; arguments[0] is the program.
    static Overlay overlayFromArguments(const std::vector<std::string>& arguments);

    // Asked to run `write` once `delay` seconds have passed; a later request
    // replaces the one still waiting. It may run the write at once.
    using WriteScheduler = std::function<void(double delay, std::function<void()> write)>;

    // How long the file waits after the last change while writes are deferred.
    static constexpr double kWriteDelay = 1.0;

    explicit SettingsStore(std::filesystem::path file = settingsFile(), Overlay overlay = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& file() const { return file_; }

    bool contains(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    std::optional<nlohmann::json> value(std::string_view key) const;

    void set(std::string_view key, nlohmann::json value);
    void remove(std::string_view key);

    // From here on changes wait for the scheduler; an empty one writes each at
    // once again (after flushing what waits).
    void deferWrites(WriteScheduler scheduler);
    // Writes a change still waiting; nothing when all is on disk. A write that
    // fails stays waiting, so the next flush tries again.
    void flush();
    bool hasUnwrittenChanges() const { return unwritten_; }

private:
    const nlohmann::json* stored(std::string_view key) const;
    const std::string* overlaid(std::string_view key) const;
    void load();
    [[nodiscard]] bool moveCorruptFileAside();
    void changed();
    [[nodiscard]] bool write();

    std::filesystem::path file_;
    Overlay overlay_;
    nlohmann::json values_ = nlohmann::json::object();
    bool corrupt_ = false;
    bool unwritten_ = false;
    WriteScheduler scheduler_;
};

}  // namespace pelto
