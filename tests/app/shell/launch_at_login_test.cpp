/*
 * Drives the autostart entry through a LaunchAtLogin given an explicit file in a temporary folder,
 * so the tests leave the user's own autostart folder alone. The file on disk is the shared state:
 * setEnabled writes or removes it, and isEnabled answers from its present text, even when
 * something else wrote it. The default entry path, the quoting of the Exec value and the size
 * label are checked as plain results, with no entry written.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "app/base/log.hpp"
#include "app/shell/launch_at_login.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

// A file that cannot be opened reads as an empty string, so a missing entry shows up as a failed
// text check and not as an exception.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LaunchAtLogin, WritesAndRemovesTheAutostartEntry) {
    testing::TempDir dir;
    const auto entry = dir / "config/autostart/org.pelto.Pelto.desktop";
    const LaunchAtLogin login(entry, "/opt/pelto/bin/pelto");
    EXPECT_FALSE(login.isEnabled());

    EXPECT_TRUE(login.setEnabled(true));  // the autostart folder is made as needed
    EXPECT_TRUE(login.isEnabled());
    const std::string text = readFile(entry);
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\n")) << text;
    // The newlines on both sides pin the whole line, so an extra argument or a longer key ending
    // in Exec would not match.
    EXPECT_NE(text.find("\nExec=\"/opt/pelto/bin/pelto\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos) << text;

    EXPECT_TRUE(login.setEnabled(false));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(login.setEnabled(false));  // already off
}

TEST(LaunchAtLogin, AHiddenEntryCountsAsOff) {
    testing::TempDir dir;
    const auto entry = dir / "org.pelto.Pelto.desktop";
    const LaunchAtLogin login(entry, "/usr/bin/pelto");
    // Hidden counts under its exact name and inside the [Desktop Entry] group, with spaces around
    // the equals sign allowed. The last row sets it in an action's group, which leaves the entry
    // on.
    const std::pair<const char*, bool> cases[] = {
        {"[Desktop Entry]\nExec=pelto\n", true},
        {"[Desktop Entry]\nExec=pelto\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nX-Hidden=true\n", true},
        {"[Desktop Entry]\n[Desktop Action quit]\nHidden=true\n", true},
    };
    for (const auto& [text, enabled] : cases) {
        // The temporary stream closes at the end of this statement, which flushes the text before
        // isEnabled reads it. Opening truncates, so nothing of the previous row remains.
        std::ofstream(entry) << text;
        EXPECT_EQ(login.isEnabled(), enabled) << text;
    }
}

TEST(LaunchAtLogin, AnUnwritableFolderIsLoggedAndChangesNothing) {
    testing::TempDir dir;
    // A file where the folder should be stops even root, unlike permissions.
    std::ofstream(dir / "autostart") << "in the way";
    const LaunchAtLogin login(dir / "autostart/org.pelto.Pelto.desktop", "/usr/bin/pelto");
    LogCapture log;
    EXPECT_FALSE(login.setEnabled(true));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("Launch at login gagal diubah: ")) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("autostart"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(login.isEnabled());
    EXPECT_EQ(readFile(dir / "autostart"), "in the way");
}

TEST(LaunchAtLogin, ExecQuotesThePathAsTheDesktopEntryRulesSay) {
    // Two escapes stack up. Quoting puts a backslash before a dollar sign, backtick, quote or
    // backslash, then the string value doubles each backslash. One backslash in the path thus
    // becomes two, then four, while a newline ends as a backslash and an n.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/pelto", R"("/usr/bin/pelto")"},
        {"/home/a b/pelto", R"("/home/a b/pelto")"},
        {"/x/$HOME/`id`/pelto", R"("/x/\\$HOME/\\`id\\`/pelto")"},
        {"/x/\"q\"/pelto", R"("/x/\\"q\\"/pelto")"},
        {"/x/back\\slash", R"("/x/back\\\\slash")"},
        {"/x/100%/pelto", R"("/x/100%%/pelto")"},
        {"/x/new\nline", R"("/x/new\nline")"},
    };
    for (const auto& [path, exec] : cases) EXPECT_EQ(desktopExecArgument(path), exec) << path;
}

TEST(LaunchAtLogin, DefaultEntryFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer serves
    // just to tell an unset variable from an empty one.
    const std::string previous = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/pelto-config", 1);
    const auto fromVariable = LaunchAtLogin::defaultEntryFile();
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    const auto fromRelative = LaunchAtLogin::defaultEntryFile();
    if (saved) setenv("XDG_CONFIG_HOME", previous.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(fromVariable, "/tmp/pelto-config/autostart/org.pelto.Pelto.desktop");
    EXPECT_EQ(fromRelative.filename(), "org.pelto.Pelto.desktop");
    EXPECT_TRUE(fromRelative.is_absolute());
}

TEST(SizeLabel, ShowsPercentOrMultiple) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto smooth = Manifest::Render{Manifest::Render::Filter::linear, 0.5, {}};
    const auto pixel = Manifest::Render{Manifest::Render::Filter::nearest, 2.5, {}};
    EXPECT_EQ(sizeLabel(std::nullopt, 3, english), "");
    EXPECT_EQ(sizeLabel(smooth, 0, english), "100%");
    EXPECT_EQ(sizeLabel(smooth, 1, english), "125%");
    // A step multiplies by 1.25, so four steps down give 0.4096, shown as 41%, and four up give
    // 2.4414, shown as 244%.
    EXPECT_EQ(sizeLabel(smooth, -4, english), "41%");
    EXPECT_EQ(sizeLabel(smooth, 9, english), "244%");  // steps stop at 4
    EXPECT_EQ(sizeLabel(pixel, 0, english), "3\u00D7");  // 2.5 rounds away from zero
    EXPECT_EQ(sizeLabel(pixel, 9, english), "10\u00D7");
    EXPECT_EQ(sizeLabel(pixel, -9, english), "1\u00D7");
}

}  // namespace
}  // namespace pelto::shell
