/*
 * Runs the staging side of an install on real folders in a temporary directory. A StagingFolder
 * lives in Downloads next to Packs and removes itself when it goes out of scope; replaceFolder
 * then swaps a staged copy with the installed one by way of a set-aside path, and undoes the swap
 * when a step fails. removeAbandonedStaging handles what is left when a process dies before either
 * could clean up. The names the three use have to agree, because the sweep tells leftovers from
 * foreign files by their names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/packs/pack_staging.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeText;

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// expected text fails instead of throwing.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StagingFolder, IsAFreshUpperCaseUUIDFolderBesideThePacksAndGoesAwayWithEverythingInIt) {
    TempDir dir;
    fs::path staged;
    {
        StagingFolder staging(dir / "Pelto" / "Packs", "tabby");
        staged = staging.path();
        EXPECT_EQ(staged.parent_path(), dir / "Pelto" / "Downloads");
        const std::string name = staged.filename().string();
        // "tabby-" takes 6 characters and the UUID 36: 32 hex digits and 4 dashes. This must be an
        // ASSERT, since the loop below indexes up to name[41].
        ASSERT_TRUE(name.starts_with("tabby-") && name.size() == 6 + 36) << name;
        for (std::size_t i = 0; i < 36; ++i) {
            const char c = name[6 + i];
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            EXPECT_TRUE(dash ? c == '-' : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) << name;
        }
        EXPECT_TRUE(fs::is_directory(staged));
        // A second folder for the same pack, made while the first is alive, must get a name of its
        // own. The temporary is gone again at the end of this statement.
        EXPECT_NE(StagingFolder(dir / "Pelto" / "Packs", "tabby").path(), staged);
        // Content two levels deep means that the destructor has to remove a tree, not just an
        // empty folder.
        writeText(staged / "deep" / "file.png", "x");
    }
    EXPECT_FALSE(fs::exists(staged));
}

TEST(StagingFolder, StaysBesideThePacksFolderWrittenWithATrailingSeparator) {
    TempDir dir;
    // For these spellings parent_path() gives the Packs folder itself, so a sibling worked out
    // from it directly would land at Packs/Downloads.
    for (const std::string spelling : {"Packs/", "Packs//", "Packs/."}) {
        const StagingFolder staging(dir / "Pelto" / spelling, "tabby");
        EXPECT_EQ(staging.path().parent_path(), dir / "Pelto" / "Downloads") << spelling;
    }
}

TEST(AbandonedStaging, WhatKilledInstallsLeftIsClearedAndLiveStagingSurvives) {
    TempDir dir;
    const fs::path packs = dir / "Pelto" / "Packs";
    const fs::path downloads = dir / "Pelto" / "Downloads";
    // One fixed UUID, with its leading dash, gives every leftover below the shape of name that
    // StagingFolder makes.
    const std::string uuid = "-0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0";
    // A killed install of "tabby": its staging, a part file and a set-aside copy
    // whose pack is back in place.
    writeText(downloads / ("tabby" + uuid) / "manifest.json", "staged");
    writeText(downloads / ("tabby" + uuid + ".part-Ab12Cd"), "part");
    writeText(downloads / ("tabby" + uuid + ".previous") / "manifest.json", "older");
    writeText(packs / "tabby" / "manifest.json", "installed");
    // One killed between its two renames: the old copy is all there is.
    writeText(downloads / ("calico" + uuid + ".previous") / "manifest.json", "calico");
    // Not a name installs make.
    writeText(downloads / "notes.txt", "mine");

    // Stays in scope to the end of the test, so both sweeps run while this staging is in use.
    const StagingFolder live(packs, "siamese");
    writeText(live.path() / "manifest.json", "arriving");
    // The last six characters of the template are the variable part. Overwriting them gives the
    // live name followed by ".part-Zz9Yy8", which is expected to survive below.
    writeText(live.partTemplate().replace(live.partTemplate().size() - 6, 6, "Zz9Yy8"), "part");

    {
        // While another Pelto stages or swaps, nothing is touched.
        const FolderLock busy(downloads);
        removeAbandonedStaging(packs);
        EXPECT_TRUE(fs::exists(downloads / ("tabby" + uuid)));
    }
    removeAbandonedStaging(packs);

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(downloads)) left.push_back(entry.path().filename().string());
    // directory_iterator gives no particular order, so the names are sorted before they are
    // compared with a fixed list.
    std::sort(left.begin(), left.end());
    const std::string liveName = live.path().filename().string();
    EXPECT_EQ(left, (std::vector<std::string>{"notes.txt", liveName, liveName + ".part-Zz9Yy8"}));
    // Had the set-aside copy been put back here too, this would read "older". A set-aside copy
    // returns only when its pack is missing.
    EXPECT_EQ(read(packs / "tabby" / "manifest.json"), "installed");
    EXPECT_EQ(read(packs / "calico" / "manifest.json"), "calico") << "the only copy goes back in place";
    EXPECT_EQ(read(live.path() / "manifest.json"), "arriving");
}

TEST(AbandonedStaging, AnOnlyCopyThatCannotGoBackStaysForTheNextStart) {
    TempDir dir;
    const fs::path packs = dir / "Pelto" / "Packs";
    const fs::path aside = dir / "Pelto" / "Downloads" / "calico-0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0.previous";
    writeText(aside / "manifest.json", "calico");
    // A file where the packs folder belongs: nothing can be put back into it.
    writeText(packs, "in the way");
    // The move back fails here, and the sweep must neither throw nor delete the copy it could not
    // restore.
    removeAbandonedStaging(packs);
    EXPECT_EQ(read(aside / "manifest.json"), "calico");

    // With the obstacle gone there is no Packs folder at all, so the next sweep has to create it
    // before it can move the copy back.
    fs::remove(packs);
    removeAbandonedStaging(packs);
    EXPECT_EQ(read(packs / "calico" / "manifest.json"), "calico");
    EXPECT_FALSE(fs::exists(aside));
}

TEST(AbandonedStaging, NoDownloadsFolderIsNothingToDo) {
    TempDir dir;
    // The sweep must not create the folders it looks for, so even the parent stays absent.
    removeAbandonedStaging(dir / "Pelto" / "Packs");
    EXPECT_FALSE(fs::exists(dir / "Pelto"));
}

// Holds the three paths of a swap. dir is declared first because members are initialised in that
// order and the paths are built from it.
class ReplaceFolder : public ::testing::Test {
protected:
    // aside is left uncreated, so whatever a test finds there was put there by replaceFolder.
    void SetUp() override {
        writeText(installed / "manifest.json", "old");
        writeText(staged / "manifest.json", "new");
    }
    TempDir dir;
    fs::path installed = dir / "Packs" / "tabby";
    fs::path staged = dir / "Downloads" / "tabby-1";
    fs::path aside = dir / "Downloads" / "tabby-1.previous";
};

TEST_F(ReplaceFolder, SwapsInTheNewCopyAndDropsTheOldOnlyAfterAcceptance) {
    bool oldStillAsideDuringAccept = false;
    // The callback is the only moment when both copies can be seen, so the old one is read from
    // inside it and the result kept for afterwards.
    replaceFolder(staged, installed, aside, [&] { oldStillAsideDuringAccept = read(aside / "manifest.json") == "old"; });
    EXPECT_TRUE(oldStillAsideDuringAccept);
    EXPECT_EQ(read(installed / "manifest.json"), "new");
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_FALSE(fs::exists(staged));
}

TEST_F(ReplaceFolder, AFailedMoveRestoresTheOldCopy) {
    fs::remove_all(staged);  // nothing to move in: the rename fails after the old copy went aside
    EXPECT_THROW(replaceFolder(staged, installed, aside, [] {}), fs::filesystem_error);
    EXPECT_EQ(read(installed / "manifest.json"), "old");
    EXPECT_FALSE(fs::exists(aside));
}

TEST_F(ReplaceFolder, ARefusedNewCopyGoesBackAndTheOldReturns) {
    // The callback throws after both moves are done, so both are undone: the new copy returns to
    // staging and the old one to its place. The caller still gets the original exception.
    EXPECT_THROW(replaceFolder(staged, installed, aside, [] { throw std::runtime_error("reload failed"); }),
                 std::runtime_error);
    EXPECT_EQ(read(installed / "manifest.json"), "old");
    EXPECT_EQ(read(staged / "manifest.json"), "new");
    EXPECT_FALSE(fs::exists(aside));
}

TEST_F(ReplaceFolder, ASymlinkInPlaceIsMovedNotFollowed) {
    // SetUp made a real folder here, which has to go before a link can take its name.
    fs::remove_all(installed);
    writeText(dir / "elsewhere" / "keep.txt", "keep");
    fs::create_directory_symlink(dir / "elsewhere", installed);
    // The link itself is moved aside and later dropped. Following it would move or delete the
    // folder it points to, and keep.txt with it.
    replaceFolder(staged, installed, aside, [] {});
    EXPECT_EQ(read(installed / "manifest.json"), "new");
    EXPECT_EQ(read(dir / "elsewhere" / "keep.txt"), "keep");
}

}  // namespace
}  // namespace pelto
