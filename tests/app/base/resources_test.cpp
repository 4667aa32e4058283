/*
 * Checks where the program finds its files. Resources answers for the folders and files in a share
 * folder and gives nullopt for one that is not there; packServerURL builds on it, and the user's
 * own folders follow the XDG variables or the home folder. The tests on default places change the
 * process environment through ScopedEnvironment.
 */
#include "app/base/resources.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "app/base/build_config.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

TEST(Resources, NamesOnlyWhatTheShareFolderHolds) {
    testing::TempDir share;
    fs::create_directories(share / "Packs");
    fs::create_directories(share / "pack-server");
    std::ofstream(share / "Welcome.jpg") << "jpeg";
    // The name exists but is not a folder, so props() must give nullopt.
    std::ofstream(share / "Props") << "a file where a folder belongs";
    // A folder with a longer name must not be taken for Previews.
    fs::create_directories(share / "Previews.old");

    const Resources resources(share.path());
    EXPECT_EQ(resources.packs(), share / "Packs");
    EXPECT_EQ(resources.packServer(), share / "pack-server");
    EXPECT_EQ(resources.welcomeImage(), share / "Welcome.jpg");
    EXPECT_EQ(resources.props(), std::nullopt);
    EXPECT_EQ(resources.previews(), std::nullopt);

    const Resources empty(share / "missing");
    EXPECT_EQ(empty.packs(), std::nullopt);
    EXPECT_EQ(empty.welcomeImage(), std::nullopt);
    // With no bundled pack server, what remains is the address set at build time, or nullopt when
    // that is empty.
    EXPECT_EQ(packServerURL(empty), build_config::packsURL.empty() ? std::nullopt
                                                                    : std::optional<std::string>(build_config::packsURL));
}

TEST(Resources, TheBundledPackServerIsAFileURL) {
    if (!build_config::packsURL.empty()) GTEST_SKIP() << "this build names its own pack server";
    testing::TempDir temp;
    fs::create_directories(temp / "my share" / "pack-server");
    // The space in the folder name has to be written as %20 in the URL.
    EXPECT_EQ(packServerURL(Resources(temp / "my share")), "file://" + temp.path().string() + "/my%20share/pack-server");
}

TEST(Resources, TheShareFolderIsBesideTheProgramUnlessTheEnvironmentNamesOne) {
    testing::ScopedEnvironment environment;
    environment.set("PELTO_SHARE_DIR", "/opt/pelto-test/share");
    EXPECT_EQ(Resources::defaultShareFolder(), "/opt/pelto-test/share");

    const fs::path program = fs::read_symlink("/proc/self/exe");
    // Two levels up from the program file and then down: a program at /usr/bin/pelto would have
    // /usr/share/pelto.
    const fs::path beside = program.parent_path().parent_path() / "share" / "pelto";
    // An empty variable must count the same as one that is not set.
    for (const bool set : {false, true}) {
        if (set) {
            environment.set("PELTO_SHARE_DIR", "");
        } else {
            environment.unset("PELTO_SHARE_DIR");
        }
        EXPECT_EQ(Resources::defaultShareFolder(), beside);
        EXPECT_EQ(Resources().shareFolder(), beside);
    }
}

// A folder variable counts when it holds an absolute path. Unset, empty and relative values all
// fall back to the places under HOME, so "relative/data" gives /home/ada/.local/share/pelto.
TEST(UserFolders, FollowTheBaseDirectoryVariables) {
    const struct {
        const char* dataHome;  // nullptr: unset
        const char* configHome;
        const char* data;  // the expected pelto data folder
        const char* config;
    } cases[] = {
        {"/data", "/config", "/data/pelto", "/config/pelto"},
        {nullptr, nullptr, "/home/ada/.local/share/pelto", "/home/ada/.config/pelto"},
        {"", "", "/home/ada/.local/share/pelto", "/home/ada/.config/pelto"},
        {"relative/data", "relative", "/home/ada/.local/share/pelto", "/home/ada/.config/pelto"},
    };
    testing::ScopedEnvironment environment;
    environment.set("HOME", "/home/ada");
    for (const auto& c : cases) {
        // Keeps unset (nullptr) and set to nothing ("") apart, as they are two different states of
        // the environment.
        const auto place = [&](const char* name, const char* value) {
            if (value) {
                environment.set(name, value);
            } else {
                environment.unset(name);
            }
        };
        place("XDG_DATA_HOME", c.dataHome);
        place("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(userPacksFolder(), fs::path(c.data) / "Packs");
        EXPECT_EQ(userDownloadsFolder(), fs::path(c.data) / "Downloads");
        EXPECT_EQ(settingsFile(), fs::path(c.config) / "settings.json");
    }
}

}  // namespace
}  // namespace pelto
