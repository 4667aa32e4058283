/*
 * Tests where films are kept and how a film's folder is made ready, on real temporary directories.
 * The base folder is chosen from the environment, so the tests set the variables through
 * ScopedEnvironment before they call filmBase. Files placed behind symbolic links show that
 * neither refusing nor replacing a link touches what it leads to.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/selftest/film_folder.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::selftest {
namespace {

namespace fs = std::filesystem;
using pelto::testing::ScopedEnvironment;
using pelto::testing::TempDir;

// Keeps just the group and other permission bits, so none means that the owner alone has access.
// fs::status follows links, so for a link this would describe its target.
fs::perms othersBits(const fs::path& path) {
    return fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all);
}

TEST(FilmBase, IsAPrivateFolderInTheRuntimeFolderElseInTheTemporaryOne) {
    TempDir runtime, temporary;
    ScopedEnvironment environment;
    environment.set("TMPDIR", temporary.path().string());
    const fs::path inTemporary = temporary / ("pelto-films-" + std::to_string(::geteuid()));
    struct Case {
        const char* runtime;  // none: unset
        fs::path expected;
    };
    // An empty or relative runtime folder counts as unset. The second case creates the folder in
    // the temporary directory, so the last two also check that an existing one is accepted again.
    for (const Case& c : {Case{runtime.path().c_str(), runtime / "pelto-films"}, Case{nullptr, inTemporary},
                          Case{"", inTemporary}, Case{"relative/run", inTemporary}}) {
        SCOPED_TRACE(c.runtime ? c.runtime : "(unset)");
        if (c.runtime) environment.set("XDG_RUNTIME_DIR", c.runtime); else environment.unset("XDG_RUNTIME_DIR");
        EXPECT_EQ(filmBase(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(othersBits(c.expected), fs::perms::none);
    }

    // A folder of ours that others could enter is closed, not refused.
    fs::permissions(inTemporary, fs::perms::all);
    EXPECT_EQ(filmBase(), inTemporary);
    EXPECT_EQ(othersBits(inTemporary), fs::perms::none);
}

TEST(FilmBase, RefusesALinkOrAFileWhereTheFolderBelongs) {
    TempDir temporary, elsewhere;
    ScopedEnvironment environment;
    environment.unset("XDG_RUNTIME_DIR");
    environment.set("TMPDIR", temporary.path().string());
    const fs::path base = temporary / ("pelto-films-" + std::to_string(::geteuid()));
    std::ofstream(elsewhere / "precious.txt") << "keep";

    fs::create_directory_symlink(elsewhere.path(), base);
    EXPECT_THROW(filmBase(), std::runtime_error);
    // Removes the link itself, not the folder it points to, which frees the name for the plain
    // file below.
    fs::remove(base);
    std::ofstream(base) << "a file";
    EXPECT_THROW(filmBase(), std::runtime_error);

    EXPECT_TRUE(fs::exists(elsewhere / "precious.txt"));
}

TEST(FilmFolder, ReplacesWhatLayThereWithAnEmptyFolder) {
    TempDir dir;
    const fs::path folder = dir / "command-sit";
    fs::create_directories(folder / "inner");
    std::ofstream(folder / "007.png") << "old picture";
    // No value means success; a failure returns its message as a string.
    EXPECT_EQ(prepareFilmFolder(folder), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));

    // A link there goes, and what it led to stays.
    TempDir elsewhere;
    std::ofstream(elsewhere / "precious.txt") << "keep";
    // fs::remove takes away a directory only when it is empty, as the checks above have just
    // established.
    fs::remove(folder);
    fs::create_directory_symlink(elsewhere.path(), folder);
    EXPECT_EQ(prepareFilmFolder(folder), std::nullopt);
    EXPECT_FALSE(fs::is_symlink(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::exists(elsewhere / "precious.txt"));

    // Missing parents are made.
    EXPECT_EQ(prepareFilmFolder(dir / "a" / "b" / "toy-box"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "toy-box"));

    // A folder that cannot be made says why, naming it.
    std::ofstream(dir / "plain") << "a file";
    // The parent is a regular file, so creation fails even for root, which a folder closed by
    // permissions would not ensure.
    const auto problem = prepareFilmFolder(dir / "plain" / "duet-gasp");
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find((dir / "plain" / "duet-gasp").string()), std::string::npos) << *problem;
}

}  // namespace
}  // namespace pelto::selftest
