#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/packs/pack_staging.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeText;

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
        ASSERT_TRUE(name.starts_with("tabby-") && name.size() == 6 + 36) << name;
        for (std::size_t i = 0; i < 36; ++i) {
            const char c = name[6 + i];
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            EXPECT_TRUE(dash ? c == '-' : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) << name;
        }
        EXPECT_TRUE(fs::is_directory(staged));
        EXPECT_NE(StagingFolder(dir / "Pelto" / "Packs", "tabby").path(), staged);
        writeText(staged / "deep" / "file.png", "x");
    }
    EXPECT_FALSE(fs::exists(staged));
}

TEST(StagingFolder, StaysBesideThePacksFolderWrittenWithATrailingSeparator) {
    TempDir dir;
    for (const std::string spelling : {"Packs/", "Packs//", "Packs/."}) {
        const StagingFolder staging(dir / "Pelto" / spelling, "tabby");
        EXPECT_EQ(staging.path().parent_path(), dir / "Pelto" / "Downloads") << spelling;
    }
}

class ReplaceFolder : public ::testing::Test {
protected:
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
    EXPECT_THROW(replaceFolder(staged, installed, aside, [] { throw std::runtime_error("reload failed"); }),
                 std::runtime_error);
    EXPECT_EQ(read(installed / "manifest.json"), "old");
    EXPECT_EQ(read(staged / "manifest.json"), "new");
    EXPECT_FALSE(fs::exists(aside));
}

TEST_F(ReplaceFolder, ASymlinkInPlaceIsMovedNotFollowed) {
    fs::remove_all(installed);
    writeText(dir / "elsewhere" / "keep.txt", "keep");
    fs::create_directory_symlink(dir / "elsewhere", installed);
    replaceFolder(staged, installed, aside, [] {});
    EXPECT_EQ(read(installed / "manifest.json"), "new");
    EXPECT_EQ(read(dir / "elsewhere" / "keep.txt"), "keep");
}

}  // namespace
}  // namespace pelto
