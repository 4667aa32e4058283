/*
 * Checks the settings store, a JSON object kept in a file with launch arguments laid over it. A
 * read looks in the overlay first and then in the file's values, and gives nullopt when the value
 * does not fit the type asked for. Changes are held in memory and written at once. A damaged or
 * odd file gives the defaults and is moved aside at the first write, and a write that fails leaves
 * the old file in place. Most tests therefore look at the file and its folder directly, besides
 * asking the store.
 */
#include "app/base/settings_store.hpp"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/base/log.hpp"
#include "app/base/settings_file.hpp"
#include "app/base/settings_parsing.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The mask keeps the permission bits and drops the file type, so the result compares directly with
// values such as 0600.
unsigned mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The expected answer of each typed read for one key; nullopt means that the value does not serve
// as that type.
struct TypedRead {
    const char* key;
    std::optional<bool> boolean;
    std::optional<double> number;
    std::optional<std::int64_t> integer;
    std::optional<std::string> text;
};

void expectReads(const SettingsStore& store, const TypedRead& read) {
    SCOPED_TRACE(read.key);
    EXPECT_EQ(store.boolean(read.key), read.boolean);
    EXPECT_EQ(store.number(read.key), read.number);
    EXPECT_EQ(store.integer(read.key), read.integer);
    EXPECT_EQ(store.text(read.key), read.text);
}

// Reads convert in some directions only. A number also reads as text, and as an integer cut toward
// zero (-2.7 gives -2) unless it is too large for 64 signed bits. Text such as "42" reads as an
// integer but not as a number, and the number 1 is not a boolean.
TEST(SettingsStore, TypedReadsKeepTheStoredTypes) {
    testing::TempDir folder;
    writeFile(folder / "settings.json", R"({
        "on": true, "off": false, "textNo": "no", "one": 1, "half": 0.5, "big": 1e300,
        "huge": 18446744073709551615, "negativeFraction": -2.7, "digits": "42", "fractionText": "3.9",
        "junkText": "12abc", "nothing": null, "list": [1], "tally": {"day": "2026-03-07", "counts": {"feed": 2}}
    })");
    const SettingsStore store(folder / "settings.json");

    // A short name keeps the columns of the table readable.
    const std::nullopt_t _ = std::nullopt;
    const TypedRead reads[] = {
        {"on", true, _, _, _},
        {"off", false, _, _, _},
        {"textNo", _, _, _, "no"},
        {"one", _, 1.0, 1, "1"},
        {"half", _, 0.5, 0, "0.5"},
        {"big", _, 1e300, _, "1e+300"},
        {"huge", _, 18446744073709551615.0, _, "18446744073709551615"},
        {"negativeFraction", _, -2.7, -2, "-2.7"},
        {"digits", _, _, 42, "42"},
        {"fractionText", _, _, 3, "3.9"},
        {"junkText", _, _, _, "12abc"},
        {"nothing", _, _, _, _},
        {"list", _, _, _, _},
        {"tally", _, _, _, _},
        {"missing", _, _, _, _},
    };
    for (const auto& read : reads) expectReads(store, read);

    // A stored null is present as a key although no typed read answers for it.
    EXPECT_TRUE(store.contains("nothing"));
    EXPECT_FALSE(store.contains("missing"));
    EXPECT_EQ(store.value("tally"), json::parse(R"({"day": "2026-03-07", "counts": {"feed": 2}})"));
    EXPECT_EQ(store.value("missing"), std::nullopt);
}

TEST(SettingsStore, LaunchArgumentsFormAnOverlayParsedPerRead) {
    // A word with a leading dash takes the next word as its value, even one that starts with a
    // dash itself, such as -0.25. A word without a dash and a last name without a value are left
    // out.
    const auto overlay = SettingsStore::overlayFromArguments({"pelto", "-debugSelfTest", "YES", "stray", "-debugStartX",
                                                              "-0.25", "-a", "1", "-dangling"});
    EXPECT_EQ(overlay, (SettingsStore::Overlay{{"debugSelfTest", "YES"}, {"debugStartX", "-0.25"}, {"a", "1"}}));

    const std::nullopt_t _ = std::nullopt;
    // Overlay values are text and are read more freely than text from the file: "2" is a number
    // here, and "1" is also true. The whole text has to be a plain decimal number, so " 1",
    // "1.5x", "0x10", "inf" and "nan" stay text, while 1e30 is a number too large for an integer.
    const std::pair<const char*, TypedRead> cases[] = {
        {"YES", {"", true, _, _, "YES"}},
        {"yes", {"", true, _, _, "yes"}},
        {"True", {"", true, _, _, "True"}},
        {"1", {"", true, 1.0, 1, "1"}},
        {"NO", {"", false, _, _, "NO"}},
        {"false", {"", false, _, _, "false"}},
        {"0", {"", false, 0.0, 0, "0"}},
        {"-0.25", {"", _, -0.25, 0, "-0.25"}},
        {"1e3", {"", _, 1000.0, 1000, "1e3"}},
        {"2", {"", _, 2.0, 2, "2"}},
        {"7.9", {"", _, 7.9, 7, "7.9"}},
        {"1.5x", {"", _, _, _, "1.5x"}},
        {" 1", {"", _, _, _, " 1"}},
        {"inf", {"", _, _, _, "inf"}},
        {"nan", {"", _, _, _, "nan"}},
        {"0x10", {"", _, _, _, "0x10"}},
        {"1e30", {"", _, 1e30, _, "1e30"}},
        {"", {"", _, _, _, ""}},
    };
    testing::TempDir folder;
    for (const auto& [text, read] : cases) {
        // No settings file exists in this folder, so the answers come from the overlay alone.
        const SettingsStore store(folder / "settings.json", {{"key", text}});
        // The table leaves its key empty; the name used in the overlay is put in here.
        expectReads(store, {"key", read.boolean, read.number, read.integer, read.text});
        EXPECT_EQ(store.value("key"), json(text));
    }
}

TEST(SettingsStore, TheOverlayWinsOverTheFileAndIsNeverWritten) {
    testing::TempDir folder;
    const fs::path file = folder / "settings.json";
    writeFile(file, R"({"petName": "Kiki", "speed": 1.0, "debugPose": 3})");

    SettingsStore store(file, {{"petName", "Mimi"}, {"speed", "fast"}});
    EXPECT_EQ(store.text("petName"), "Mimi");
    EXPECT_EQ(store.number("speed"), std::nullopt);  // the file's 1.0 does not show through
    EXPECT_EQ(store.integer("debugPose"), 3);

    store.set("sizeStep", 2);
    store.set("petName", "Bobo");
    // The new name went to the file, as checked below, yet the overlay still hides it from reads.
    EXPECT_EQ(store.text("petName"), "Mimi");

    EXPECT_EQ(json::parse(contents(file)), json::parse(R"({"petName": "Bobo", "speed": 1.0, "debugPose": 3, "sizeStep": 2})"));
}

TEST(SettingsStore, EachChangeIsWrittenAtOnceIntoAPrivateFile) {
    testing::TempDir folder;
    // Neither of the two folders exists yet; the first write has to make them.
    const fs::path file = folder / "config" / "pelto" / "settings.json";
    {
        SettingsStore store(file);
        EXPECT_FALSE(fs::exists(file));  // reading writes nothing
        store.set("petName", "Mimi");
        store.set("dailyTally", {{"day", "2026-03-07"}, {"counts", {{"feed", 1}}}});
        store.set("furPrimary", "#A0522D");
        store.remove("furPrimary");
        // Removing a key that was never stored must do no harm.
        store.remove("neverSet");
    }
    EXPECT_EQ(mode(file), 0600u);
    // The folder made by the store is closed to other users as well, not just the file.
    EXPECT_EQ(mode(file.parent_path()), 0700u);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "no temporary files are left behind";

    const SettingsStore reread(file);
    EXPECT_EQ(reread.text("petName"), "Mimi");
    EXPECT_EQ(reread.value("dailyTally"), json::parse(R"({"day": "2026-03-07", "counts": {"feed": 1}})"));
    EXPECT_FALSE(reread.contains("furPrimary"));
}

TEST(SettingsStore, ModeIsPrivateEvenWhenTheOldFileWasNot) {
    testing::TempDir folder;
    const fs::path file = folder / "settings.json";
    writeFile(file, "{}");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    // The rewritten file must not take over the wider permissions (0644) of the one it replaces.
    SettingsStore(file).set("petName", "Mimi");
    EXPECT_EQ(mode(file), 0600u);
}

TEST(SettingsStore, ACorruptFileGivesDefaultsAndIsMovedAsideOnlyAtTheFirstWrite) {
    // Besides broken JSON, these include well-formed JSON that is not an object: a list and a
    // plain string. An empty file and text after the closing brace count as damage too.
    for (const std::string corrupt : {"{\"petName\": \"Ki", "[1, 2]", "", "\"text\"", "{\"a\": 1} trailing"}) {
        SCOPED_TRACE(corrupt);
        testing::TempDir folder;
        const fs::path file = folder / "settings.json";
        const fs::path aside = folder / "settings.json.corrupt";
        writeFile(file, corrupt);

        LogCapture log;
        SettingsStore store(file);
        EXPECT_FALSE(store.contains("petName"));
        // The damage is logged when the store is made, not at a read.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Settings file is damaged, using the defaults: " + file.string()});
        EXPECT_EQ(contents(file), corrupt) << "reading alone moves nothing";

        store.set("petName", "Mimi");
        EXPECT_EQ(contents(aside), corrupt);
        // The new file starts from the defaults and holds just the value set; nothing is rescued
        // from the damaged one.
        EXPECT_EQ(json::parse(contents(file)), json::parse(R"({"petName": "Mimi"})"));

        store.set("speed", 1.5);  // later writes leave the moved file alone
        EXPECT_EQ(contents(aside), corrupt);
        // Moving the file aside and writing the new one add no lines to the log.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// A file the store must not trust: what to put where the settings belong.
struct HostileFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The outer object is a level of its own, so the text is depth + 1 levels deep: kMaxSettingsDepth
// brackets go one past the limit and kMaxSettingsDepth - 1 reach it exactly.
std::string nested(int depth) { return R"({"dailyTally": )" + std::string(depth, '[') + std::string(depth, ']') + "}"; }

// Making the store must also come to an end here: opening a FIFO with no writer can wait forever,
// and /dev/zero has no end.
TEST(SettingsStore, HostileFilesAreRefusedKeptAsideAndDefaultsServe) {
    const std::vector<HostileFile> cases = {
        {"nesting 10,000 deep", [](const fs::path& file) { writeFile(file, nested(10'000)); }},
        {"nesting just past the limit", [](const fs::path& file) { writeFile(file, nested(kMaxSettingsDepth)); }},
        {"text after a NUL", [](const fs::path& file) { writeFile(file, std::string(R"({"petName": "Kiki"})") + '\0' + "hidden"); }},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"2 MiB of valid JSON", [](const fs::path& file) {
             // 2 << 20 is 2 MiB. The text is well-formed and flat, so its size is the reason for
             // refusing it.
             writeFile(file, R"({"petName": ")" + std::string(2 << 20, 'a') + "\"}");
         }},
    };
    for (const HostileFile& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        testing::TempDir folder;
        const fs::path file = folder / "settings.json";
        hostile.make(file);
        // Asks about the entry itself: for the link this gives a symlink, not the device it points
        // to.
        const auto original = fs::symlink_status(file).type();
        // Other kinds are not read, because reading the FIFO or /dev/zero would hang the test.
        const std::string bytes = original == fs::file_type::regular ? contents(file) : std::string();

        LogCapture log;
        SettingsStore store(file);
        EXPECT_FALSE(store.contains("petName"));
        EXPECT_EQ(log.lines().size(), 1u);

        store.set("speed", 1.5);
        const fs::path aside = folder / "settings.json.corrupt";
        // The entry is moved as it stands, so a FIFO stays a FIFO and a link stays a link under
        // the new name.
        ASSERT_EQ(fs::symlink_status(aside).type(), original) << "the original is kept as it was";
        if (original == fs::file_type::regular) {
            EXPECT_EQ(contents(aside), bytes);
        }
        EXPECT_EQ(json::parse(contents(file)), json::parse(R"({"speed": 1.5})"));
    }
}

TEST(SettingsStore, NestingUpToTheLimitIsRead) {
    testing::TempDir folder;
    const fs::path file = folder / "settings.json";
    // Together with the bracket, the outer object makes exactly kMaxSettingsDepth levels, the
    // deepest that is still read.
    writeFile(file, nested(kMaxSettingsDepth - 1));
    SettingsStore store(file);
    EXPECT_TRUE(store.contains("dailyTally"));
}

TEST(SettingsStore, EachCorruptionKeepsItsOwnCopyAndOnlyTheNewestFew) {
    testing::TempDir folder;
    const fs::path file = folder / "settings.json";
    // Two more than are kept, so the first two copies must be gone at the end.
    const int corruptions = kKeptCorruptCopies + 2;
    for (int i = 1; i <= corruptions; ++i) {
        // Replaces the good file written in the round before, so that each round damages the
        // settings anew.
        writeFile(file, "corrupt " + std::to_string(i));
        LogCapture log;
        SettingsStore(file).set("speed", i);
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path() != file) kept.push_back(entry.path().filename().string() + ": " + contents(entry.path()));
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected;
    // The first copy kept is number 3, since corruptions - kKeptCorruptCopies + 1 is 2 + 1. The
    // numbers go on rising although older copies are dropped, so a name is not used again for
    // other contents.
    for (int i = corruptions - kKeptCorruptCopies + 1; i <= corruptions; ++i) {
        expected.push_back("settings.json.corrupt." + std::to_string(i) + ": corrupt " + std::to_string(i));
    }
    // Both lists are sorted as text: a folder is listed in no fixed order, and as text a 10 would
    // come before a 9.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

TEST(SettingsStore, AFailedWriteIsLoggedAndTheValueStaysInMemory) {
    testing::TempDir folder;
    // A plain file stands where a folder is needed, which stops the superuser as well.
    writeFile(folder / "blocker", "a file where the settings folder belongs");
    const fs::path file = folder / "blocker" / "pelto" / "settings.json";

    LogCapture log;
    SettingsStore store(file);
    store.set("petName", "Mimi");
    store.set("speed", 1.5);

    EXPECT_EQ(store.text("petName"), "Mimi");
    EXPECT_EQ(store.number("speed"), 1.5);
    // Each failed write logs a line of its own; the second is not silenced by the first.
    ASSERT_EQ(log.lines().size(), 2u);
    // Searching backwards from position 0 finds a match at the very start or none, so this checks
    // the beginning of the line and leaves the reason after it open.
    EXPECT_EQ(log.lines()[0].rfind("Settings could not be saved: " + file.string() + ": ", 0), 0u) << log.lines()[0];
}

// Holds the file size limit at zero while it lives, so that every write into a
// file fails as on a full disk, for the superuser too. Past the limit a write
// fails with EFBIG rather than raising SIGXFSZ.
class NoRoomOnDisk {
public:
    // The signal is ignored before the limit goes down, so no write in between can end the
    // process.
    NoRoomOnDisk() : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit none = saved_;
        // Lowers the soft limit alone. The hard limit stays, since a process without privileges
        // could not raise it again.
        none.rlim_cur = 0;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    }
    // Undoes the constructor in reverse order: the limit is lifted while the signal is still
    // ignored.
    ~NoRoomOnDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would put the old limit back when it ended, while the first object was still meant to
    // hold it down.
    NoRoomOnDisk(const NoRoomOnDisk&) = delete;
    NoRoomOnDisk& operator=(const NoRoomOnDisk&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

// A write that fails part way leaves the file as it was, and nothing beside it.
TEST(SettingsStore, AFileThatCannotBeRewrittenIsNotReplaced) {
    struct Case {
        const char* name;
        bool forSuperuser;  // the superuser writes into read-only folders
        std::function<std::function<void()>(const fs::path& folder)> block;  // returns the unblocking
    };
    const Case cases[] = {
        {"read-only folder", false,
         [](const fs::path& folder) {
             // The owner can still list and enter the folder but cannot create a file in it, which
             // a rewrite needs.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return [folder] { fs::permissions(folder, fs::perms::owner_all); };
         }},
        {"no room on the disk", true,
         [](const fs::path&) {
             // A std::function has to be copyable and NoRoomOnDisk is not, so the block holds it
             // through a shared pointer. Resetting that pointer lifts the limit at the moment of
             // the call, not when the block itself is destroyed.
             auto noRoom = std::make_shared<NoRoomOnDisk>();
             return [noRoom]() mutable { noRoom.reset(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::geteuid() == 0 && !c.forSuperuser) continue;
        testing::TempDir folder;
        const fs::path file = folder / "settings.json";
        writeFile(file, R"({"petName": "Kiki"})");

        LogCapture log;
        SettingsStore store(file);
        // Blocked after the store has read the file, so what fails is the write and not the
        // reading.
        const auto unblock = c.block(folder.path());
        store.set("petName", "Mimi");
        // Lifted before the checks, because their reports may go to a file too and the folder has
        // to be removed at the end.
        unblock();

        EXPECT_EQ(store.text("petName"), "Mimi");
        EXPECT_EQ(log.lines().size(), 1u);
        // The old name is still in the file, although the store itself already answers with the
        // new one.
        EXPECT_EQ(json::parse(contents(file)), json::parse(R"({"petName": "Kiki"})"));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
            << "a part-written copy was left behind";
    }
}

}  // namespace
}  // namespace pelto
