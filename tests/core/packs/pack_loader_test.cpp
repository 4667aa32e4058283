/*
 * Builds small packs in temporary folders, spoils one or more things in them, and checks what
 * Pack::load or loadPacks makes of the result. A test edits the fixture's manifest in memory,
 * writes it, adjusts the files, then loads and compares the error with an exact PackError, often
 * one that names a path. The fixture's write() lays down the manifest with its images, while
 * writeManifest() saves the manifest alone, so a clip added after write() has no image unless the
 * test makes one. Where several things are wrong at once, the expected error fixes the order of
 * the loader's checks.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/packs/decoding_error.hpp"
#include "core/packs/image_reader.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::clipJson;
using testing::PackFixture;
using testing::RgbaImage;
using testing::TempDir;
using testing::thrownPackError;

// An empty result stands for a load that succeeded, so passing and failing cases can share one
// EXPECT_EQ.
std::optional<PackError> loadError(const fs::path& folder, bool preview = false) {
    return thrownPackError([&] { Pack::load(folder, preview); });
}

// One row of the table below. The expected error is a function because its path lies in a
// temporary folder that does not exist yet when the table is built. A setUp that edits the
// manifest has to call writeManifest itself, since the old one is already on disk.
struct FileCase {
    std::string name;
    std::function<void(PackFixture&)> setUp;  // runs after the fixture is written
    std::function<std::optional<PackError>(const PackFixture&)> expected;
};

TEST(PackLoading, FileChecksReportTheFirstFailureInOrder) {
    // Captures the relative path by copy, because the parameter is gone by the time the returned
    // function runs.
    const auto at = [](std::string relative) {
        return [relative](const PackFixture& p) { return std::optional(PackError::missingFile(p.file(relative))); };
    };
    const std::vector<FileCase> cases{
        {"complete", [](PackFixture&) {}, [](const PackFixture&) { return std::optional<PackError>(); }},
        {"missing strip", [](PackFixture& p) { fs::remove(p.file("tabby/sit.png")); }, at("tabby/sit.png")},
        {"states in declaration order",
         [](PackFixture& p) {
             // Both files are missing and react is removed first, yet sit is reported: the order
             // comes from the states, not from the files.
             fs::remove(p.file("tabby/react.png"));
             fs::remove(p.file("tabby/sit.png"));
         },
         at("tabby/sit.png")},
        {"garbage image",
         [](PackFixture& p) { testing::writeText(p.file("tabby/walk.png"), "not an image"); },
         [](const PackFixture& p) { return std::optional(PackError::unreadableImage(p.file("tabby/walk.png"))); }},
        {"react sound missing",
         [](PackFixture& p) {
             p.manifest["sounds"] = {{"react", "meow.wav"}};
             p.writeManifest();
         },
         at("meow.wav")},
        {"sound checked before frames",
         [](PackFixture& p) {
             p.manifest["sounds"] = {{"react", "meow.wav"}};
             p.writeManifest();
             // With the sound and idle's strip both missing, the error names the sound.
             fs::remove(p.file("tabby/idle.png"));
         },
         at("meow.wav")},
        {"effect rules",
         [](PackFixture& p) {
             // There is no fx.png either, so invalidEffect shows that the effect's values are
             // checked before its image is looked for.
             p.manifest["reactEffect"] = {{"file", "fx.png"}, {"frameSize", {4, 4}}, {"frames", 0}, {"offset", {0, 0}}};
             p.writeManifest();
         },
         [](const PackFixture&) { return std::optional(PackError::invalidEffect()); }},
        {"effect image missing",
         [](PackFixture& p) {
             p.manifest["reactEffect"] = {{"file", "fx.png"}, {"frameSize", {4, 4}}, {"frames", 3}, {"offset", {0, 0}}};
             p.writeManifest();
         },
         at("fx.png")},
        {"effect strip too small",
         [](PackFixture& p) {
             p.manifest["reactEffect"] = {{"file", "fx.png"}, {"frameSize", {4, 4}}, {"frames", 3}, {"offset", {0, 0}}};
             p.writeManifest();
             // Three frames of width 4 need 12 pixels, so 11 is one short.
             testing::writePng(p.file("fx.png"), RgbaImage(11, 4));
         },
         [](const PackFixture& p) { return std::optional(PackError::stripTooSmall(p.file("fx.png"))); }},
        {"effect without variant replacement",
         [](PackFixture& p) {
             // An effect's file name is taken as written: an image literally called
             // "{variant}.png" satisfies it. State and transition clips have the placeholder
             // replaced by the variant's id.
             p.manifest["reactEffect"] = {{"file", "{variant}.png"}, {"frameSize", {4, 4}}, {"frames", 1}, {"offset", {0, 0}}};
             p.writeManifest();
             testing::writePng(p.file("{variant}.png"), RgbaImage(4, 4));
         },
         [](const PackFixture&) { return std::optional<PackError>(); }},
        {"transition clip image",
         [](PackFixture& p) {
             json transition = clipJson("{variant}/t.png", 8, 8, 2);
             // A transition is a clip object with two more keys, so they are merged into the
             // clip's JSON. Its image is probed like a state's, here with "tabby" filled in.
             transition.update(json{{"from", {"sit"}}, {"to", {"walk"}}});
             p.manifest["transitions"] = json::array({transition});
             p.writeManifest();
         },
         at("tabby/t.png")},
        {"unknown state key is never probed",
         [](PackFixture& p) {
             // "dance" is not a known state, so its missing image does not matter.
             p.manifest["states"]["dance"] = clipJson("nowhere.png", 8, 8, 1);
             p.writeManifest();
         },
         [](const PackFixture&) { return std::optional<PackError>(); }},
        {"FIFO in place of an image",
         [](PackFixture& p) {
             fs::remove(p.file("tabby/walk.png"));
             // Opening a FIFO for reading normally blocks until a writer appears, so a loader that
             // simply opened this path would hang the test. ASSERT_EQ leaves just this lambda on
             // failure; the load and the comparison still run.
             ASSERT_EQ(mkfifo(p.file("tabby/walk.png").c_str(), 0600), 0);
         },
         [](const PackFixture& p) { return std::optional(PackError::unreadableImage(p.file("tabby/walk.png"))); }},
        {"jpeg frames",
         [](PackFixture& p) {
             p.manifest["states"]["sit"]["file"] = "sit.jpg";
             p.writeManifest();
             testing::writeJpeg(p.file("sit.jpg"), RgbaImage(16, 8, {10, 20, 30, 255}));
         },
         [](const PackFixture&) { return std::optional<PackError>(); }},
    };
    for (const auto& [name, setUp, expected] : cases) {
        // A new folder for each case keeps files made by one case, such as a FIFO, out of the
        // next.
        TempDir dir;
        PackFixture pack(dir / "pack");
        pack.write();
        setUp(pack);
        EXPECT_EQ(loadError(pack.folder), expected(pack)) << name;
    }
}

TEST(PackLoading, StripMustHoldItsFrames) {
    // Four frames of 64 x 64 need a strip of 256 x 64. One pixel less in either direction is
    // refused, while a wider or taller strip passes.
    const std::vector<std::tuple<int, int, bool>> sizes{{256, 64, true}, {255, 64, false}, {300, 64, true},
                                                        {256, 63, false}, {256, 80, true}};
    for (const auto& [width, height, passes] : sizes) {
        TempDir dir;
        PackFixture pack(dir / "pack");
        for (const char* state : {"idle", "walk", "sit", "sleep", "react"}) {
            pack.manifest["states"][state] = clipJson(std::string("{variant}/") + state + ".png", 64, 64, 4);
        }
        pack.write();
        // Replaces the strip that write() made. The other states keep fitting images, so the
        // outcome depends on idle alone.
        testing::writePng(pack.file("tabby/idle.png"), RgbaImage(width, height));
        const auto expected = passes ? std::nullopt : std::optional(PackError::stripTooSmall(pack.file("tabby/idle.png")));
        EXPECT_EQ(loadError(pack.folder), expected) << width << "x" << height;
    }
}

TEST(PackLoading, SequenceFramesComeInNaturalOrderAndMustMatchTheFrameSize) {
    TempDir dir;
    PackFixture pack(dir / "pack");
    pack.write();
    // The last argument makes the clip a sequence: "seq" is then a folder with one image per
    // frame.
    pack.manifest["states"]["sit"] = clipJson("seq", 8, 8, 3, true);
    pack.writeManifest();
    // Created out of order on purpose: the result must not depend on the order of creation or of
    // the directory listing. Plain string order would put f10 before f2. The mixed extensions must
    // be recognised too, and notes.txt must not count as a frame.
    testing::writePng(pack.file("seq/f10.jpeg"), RgbaImage(8, 8));
    testing::writePng(pack.file("seq/f2.PNG"), RgbaImage(8, 8));
    testing::writePng(pack.file("seq/f1.png"), RgbaImage(8, 8));
    testing::writeText(pack.file("seq/notes.txt"), "x");
    const Pack loaded = Pack::load(pack.folder, false);
    const auto source = loaded.frameSource(PetState::sit, "tabby");
    EXPECT_EQ(source, (FrameSource{FrameSource::Sequence{
                          {pack.file("seq/f1.png"), pack.file("seq/f2.PNG"), pack.file("seq/f10.jpeg")}}}));

    pack.manifest["states"]["sit"]["frames"] = 4;
    pack.writeManifest();
    // Three images cannot fill four frames. No single file can be named as missing, so the error
    // carries the folder.
    EXPECT_EQ(loadError(pack.folder), PackError::missingFile(pack.file("seq")));

    // Clips that share a folder are each held to their own frame count.
    pack.manifest["states"]["sit"]["frames"] = 3;
    pack.manifest["states"]["sit"]["alternates"] = json::array({clipJson("seq", 8, 8, 4, true)});
    pack.writeManifest();
    EXPECT_EQ(loadError(pack.folder), PackError::missingFile(pack.file("seq")));
    // Left in place, the four-frame alternate would go on failing and hide the next error.
    pack.manifest["states"]["sit"].erase("alternates");

    pack.manifest["states"]["sit"]["frames"] = 3;
    pack.writeManifest();
    // 8 x 9 could hold an 8 x 8 frame and is still refused: a sequence image must match the frame
    // size exactly, whereas a strip may be larger.
    testing::writePng(pack.file("seq/f2.PNG"), RgbaImage(8, 9));
    EXPECT_EQ(loadError(pack.folder), PackError::wrongFrameSize(pack.file("seq/f2.PNG")));

    pack.manifest["states"]["sit"]["sequence"] = "nowhere";
    pack.writeManifest();
    EXPECT_EQ(loadError(pack.folder), PackError::missingFile(pack.file("nowhere")));
}

// Loading probes each variant's images, so counts that multiply are capped and
// checked before any file is looked at: none of these packs has a single image.
TEST(PackLoading, CountsThatMultiplyAreRefusedBeforeAnyFileIsProbed) {
    // Brings the variants up to count in total, starting at 1 because the manifest already has
    // one. Each copy gets its own id, so repeated ids cannot be what the loader objects to.
    const auto variants = [](json& m, int count) {
        for (int i = 1; i < count; ++i) {
            json variant = m["variants"][0];
            variant["id"] = "v" + std::to_string(i);
            m["variants"].push_back(variant);
        }
    };
    const std::vector<std::pair<std::string, std::function<void(json&)>>> hostile{
        {"a thousand variants of a thousand alternates",
         [&](json& m) {
             variants(m, 1000);
             // 1000 variants times 1000 alternates would mean a million image probes for idle
             // alone.
             m["states"]["idle"]["alternates"] = json(std::vector<json>(1000, clipJson("idle.png", 8, 8, 2)));
         }},
        {"64 variants of long sequences",
         [&](json& m) {
             variants(m, 64);
             // 64 variants x 5 states x 10000 frames is 3,200,000 images.
             for (const char* state : {"idle", "walk", "sit", "sleep", "react"})
                 m["states"][state] = clipJson(std::string(state) + "/", 8, 8, 10000, true);
         }},
        {"64 variants of many transitions",
         [&](json& m) {
             variants(m, 64);
             json clip = clipJson("t.png", 8, 8, 1);
             clip.update(json{{"from", {"sit"}}, {"to", {"walk"}}});
             // 64 variants x 4000 transitions is 256,000 clips.
             m["transitions"] = json(std::vector<json>(4000, clip));
         }},
    };
    TempDir dir;
    for (const auto& [name, edit] : hostile) {
        PackFixture pack(dir / "pack");
        edit(pack.manifest);
        pack.writeManifest();
        EXPECT_EQ(loadError(pack.folder), PackError::invalidVariants()) << name;
    }

    PackFixture alternates(dir / "alternates");
    // With a single variant there is nothing to multiply, yet 1000 alternates are still too many,
    // and the error now names the state. The first case above has the same alternates but reports
    // invalidVariants, so that check comes first.
    alternates.manifest["states"]["idle"]["alternates"] = json(std::vector<json>(1000, clipJson("idle.png", 8, 8, 2)));
    alternates.writeManifest();
    EXPECT_EQ(loadError(alternates.folder), PackError::invalidState("idle"));
}

TEST(PackLoading, EveryVariantsImagesAreProbed) {
    TempDir dir;
    PackFixture pack(dir / "pack");
    pack.manifest["variants"].push_back({{"id", "black"}, {"name", "Black"}, {"furColors", {"#101010", "#000000"}}});
    // The placeholder is in the folder name, so each variant has its own sequence and write()
    // fills both.
    pack.manifest["states"]["sit"] = clipJson("{variant}-sit", 8, 8, 2, true);
    pack.write();
    EXPECT_EQ(loadError(pack.folder), std::nullopt);
    // tabby-sit stays complete, so this error can come only from probing the second variant.
    fs::remove(pack.file("black-sit/f2.png"));
    EXPECT_EQ(loadError(pack.folder), PackError::missingFile(pack.file("black-sit")));
}

TEST(PackLoading, PreviewPacksCarryOnlyThePreviewStates) {
    TempDir dir;
    PackFixture pack(dir / "pack");
    pack.manifest["sounds"] = {{"react", "meow.wav"}};
    // Zero frames and a one-number offset both break the effect rules. The preview load must get
    // past them, and the full load below must not.
    pack.manifest["reactEffect"] = {{"file", "fx.png"}, {"frameSize", {4, 4}}, {"frames", 0}, {"offset", {0}}};
    pack.manifest["states"]["yawn"] = clipJson("{variant}/yawn.png", 8, 8, 2);
    pack.manifest["states"]["run"] = clipJson("{variant}/run.png", 8, 8, 2);
    pack.write();
    // walk, sit and yawn keep their strips. The preview load succeeds without the four removed
    // here.
    for (const char* absent : {"idle", "sleep", "react", "run"}) fs::remove(pack.file(std::string("tabby/") + absent + ".png"));
    fs::remove(pack.file("meow.wav"));
    const Pack preview = Pack::load(pack.folder, true);
    EXPECT_TRUE(preview.isPreview());
    // The sound and idle's strip are missing as well, but the effect's values are judged before
    // either is looked for.
    EXPECT_EQ(loadError(pack.folder, false), PackError::invalidEffect());

    // Only the manifest is saved, so groom has no image. A preview probes it, unlike run.
    pack.manifest["states"]["groom"] = clipJson("{variant}/groom.png", 8, 8, 2);
    pack.writeManifest();
    EXPECT_EQ(loadError(pack.folder, true), PackError::missingFile(pack.file("tabby/groom.png")));

    // A preview can do without react's image but not without its manifest entry. The error takes
    // precedence over groom's image, which is still missing.
    pack.manifest["states"].erase("react");
    pack.writeManifest();
    EXPECT_EQ(loadError(pack.folder, true), PackError::missingState(PetState::react));
}

// Failures to read or parse the manifest keep their own exception types instead of becoming a
// PackError, so a caller that catches PackError alone will miss them.
TEST(PackLoading, ReadAndDecodingErrorsPassThroughUnchanged) {
    TempDir dir;
    testing::writeText(dir / "broken/manifest.json", "{ not json");
    EXPECT_THROW(Pack::load(dir / "broken", false), DecodingError);
    // Here manifest.json exists but is a directory, so finding the name is not enough to read it.
    fs::create_directories(dir / "unreadable/manifest.json");
    fs::create_directories(dir / "fifo");
    // The manifest must be refused as a non-regular file before it is opened for reading, since
    // that would block with no writer on the FIFO.
    ASSERT_EQ(mkfifo((dir / "fifo/manifest.json").c_str(), 0600), 0);
    EXPECT_THROW(Pack::load(dir / "fifo", false), fs::filesystem_error);
    EXPECT_THROW(Pack::load(dir / "unreadable", false), fs::filesystem_error);
    EXPECT_THROW(Pack::load(dir / "absent", false), fs::filesystem_error);
}

TEST(PackLoading, ResolvesStatesAndAnswersItsDerivedValues) {
    TempDir dir;
    PackFixture pack(dir / "pack");
    // idle is made taller than the clips added below, and the pack's own frame size must come out
    // as idle's 8 x 12.
    pack.manifest["states"]["idle"]["frameSize"] = {8, 12};
    pack.manifest["states"]["petted"] = clipJson("{variant}/petted.png", 8, 8, 2);
    pack.manifest["states"]["jump"] = clipJson("{variant}/jump.png", 8, 8, 2);
    pack.manifest["render"]["anchor"] = {0.25, 0.75};
    pack.manifest["recolor"] = {{"mode", "tint"}};
    pack.write();
    const Pack loaded = Pack::load(pack.folder, false);
    EXPECT_EQ(loaded.id(), "test-pack");
    EXPECT_EQ(loaded.folder(), pack.folder);
    EXPECT_EQ(loaded.frameWidth(), 8);
    EXPECT_EQ(loaded.frameHeight(), 12);
    EXPECT_EQ(loaded.anchor(), (Point{0.25, 0.75}));
    EXPECT_FALSE(loaded.supportsRecolor());

    // Each pair holds the state asked for and the one shown. petted and jump were added to the
    // manifest above so that three of these can end at them; the others fall back to one of the
    // fixture's basic states, and walk resolves to itself.
    const std::vector<std::pair<PetState, PetState>> chains{
        {PetState::bellyUp, PetState::petted}, {PetState::fall, PetState::jump},   {PetState::climb, PetState::jump},
        {PetState::trick, PetState::idle},     {PetState::cuddle, PetState::sleep}, {PetState::walk, PetState::walk},
        {PetState::startle, PetState::react},  {PetState::perch, PetState::sit}};
    for (const auto& [asked, shown] : chains) EXPECT_EQ(loaded.resolved(asked), shown) << toString(asked);
    // Looking up a manifest entry follows the same fallback: cuddle has no entry here, so sleep's
    // is returned.
    EXPECT_EQ(loaded.manifestState(PetState::cuddle), loaded.manifest().states.at("sleep"));

    EXPECT_EQ(loaded.photoPath(), std::nullopt);
    // The photo is written after the load, and the same Pack object then finds it: photoPath looks
    // at the disk when asked and does not remember the earlier answer.
    testing::writeJpeg(pack.file("photo.jpg"), RgbaImage(4, 4));
    EXPECT_EQ(loaded.photoPath(), pack.file("photo.jpg"));
}

// Manifest paths are outside input: none may reach past the pack folder.
TEST(PackLoading, PathsThatLeaveThePackFolderAreMissingFiles) {
    TempDir dir;
    // The images outside the pack are readable and of the right size. A loader that followed a
    // path to them would succeed, so a missingFile error can only be about where they lie.
    testing::writePng(dir / "outside.png", RgbaImage(16, 8));
    testing::writeText(dir / "outside.wav", "RIFF");
    fs::create_directories(dir / "outside-seq");
    testing::writePng(dir / "outside-seq/f1.png", RgbaImage(8, 8));
    testing::writePng(dir / "outside-seq/f2.png", RgbaImage(8, 8));

    struct PathCase {
        std::string name;
        // Runs once the pack is on disk, so it can add links and files as well as change the
        // manifest.
        std::function<void(PackFixture&)> edit;
        std::function<fs::path(const PackFixture&)> reported;
    };
    // Joins the folder and the written path as text. With an absolute right-hand side, the path
    // operator / would drop the folder, but the error is expected to keep both parts.
    const auto as = [](std::string written) {
        return [written](const PackFixture& p) { return fs::path(p.folder.string() + "/" + written); };
    };
    const std::string outside = (dir / "outside.png").string();
    // In the NUL case the length 9 is given by hand: seven characters of "sit.png", the NUL and
    // the x. Without it the string would end as plain "sit.png".
    const std::vector<PathCase> cases{
        {"dot-dot strip", [](PackFixture& p) { p.manifest["states"]["sit"]["file"] = "../outside.png"; }, as("../outside.png")},
        {"dot-dot inside", [](PackFixture& p) { p.manifest["states"]["sit"]["file"] = "tabby/../../outside.png"; },
         as("tabby/../../outside.png")},
        {"absolute strip", [outside](PackFixture& p) { p.manifest["states"]["sit"]["file"] = outside; }, as(outside)},
        {"backslash", [](PackFixture& p) { p.manifest["states"]["sit"]["file"] = "..\\outside.png"; }, as("..\\outside.png")},
        {"NUL", [](PackFixture& p) { p.manifest["states"]["sit"]["file"] = std::string("sit.png\0x", 9); },
         as(std::string("sit.png\0x", 9))},
        {"dot-dot sequence", [](PackFixture& p) { p.manifest["states"]["sit"] = clipJson("../outside-seq", 8, 8, 2, true); },
         as("../outside-seq")},
        {"variant id", [](PackFixture& p) {
             // The id goes into idle's path too, giving "../idle.png". idle is checked before sit,
             // so its path is the one reported.
             p.manifest["variants"][0]["id"] = "..";
             p.manifest["states"]["sit"]["file"] = "{variant}/outside.png";
         }, as("../idle.png")},
        {"react sound", [](PackFixture& p) { p.manifest["sounds"] = {{"react", "../outside.wav"}}; }, as("../outside.wav")},
        {"react effect", [outside](PackFixture& p) {
             // Two 4 x 4 frames fit easily in the 16 x 8 image, so size is no reason to refuse it.
             p.manifest["reactEffect"] = {{"file", outside}, {"frameSize", {4, 4}}, {"frames", 2}, {"offset", {0, 0}}};
         }, as(outside)},
        {"symlinked strip", [&dir](PackFixture& p) {
             p.manifest["states"]["sit"]["file"] = "link.png";
             // The error names the link inside the pack, not the file it points to.
             fs::create_symlink(dir / "outside.png", p.file("link.png"));
         }, [](const PackFixture& p) { return p.file("link.png"); }},
        {"symlinked sequence folder", [&dir](PackFixture& p) {
             p.manifest["states"]["sit"] = clipJson("seq", 8, 8, 2, true);
             fs::create_directory_symlink(dir / "outside-seq", p.file("seq"));
         }, [](const PackFixture& p) { return p.file("seq"); }},
        {"symlinked sequence frame", [&dir](PackFixture& p) {
             p.manifest["states"]["sit"] = clipJson("seq", 8, 8, 2, true);
             // The folder and its first frame are ordinary; the second frame alone leads outside.
             // Checking the folder would not be enough, so each frame has to be checked.
             testing::writePng(p.file("seq/f1.png"), RgbaImage(8, 8));
             fs::create_symlink(dir / "outside-seq/f2.png", p.file("seq/f2.png"));
         }, [](const PackFixture& p) { return p.file("seq/f2.png"); }},
        {"strip in a symlinked folder", [&dir](PackFixture& p) {
             testing::writePng(dir / "outside-folder/sit.png", RgbaImage(16, 8));
             p.manifest["states"]["sit"]["file"] = "linked/sit.png";
             // The last part of "linked/sit.png" is a regular file and the link is the folder
             // before it, so the whole path must be resolved.
             fs::create_directory_symlink(dir / "outside-folder", p.file("linked"));
         }, [](const PackFixture& p) { return p.file("linked/sit.png"); }},
    };
    for (const auto& [name, edit, reported] : cases) {
        PackFixture pack(dir / ("pack-" + std::to_string(&name - &cases[0].name)));
        // write() comes first so that the folder exists when the edit puts links in it.
        pack.write();
        edit(pack);
        pack.writeManifest();
        EXPECT_EQ(loadError(pack.folder), PackError::missingFile(reported(pack))) << name;
    }
}

// Symlinks are refused only for where they lead: a pack reached through one,
// or linking its own files, loads and reads its frames.
TEST(PackLoading, SymlinksThatStayInsideThePackAreFollowed) {
    TempDir dir;
    PackFixture pack(dir / "real/pack");
    pack.manifest["states"]["groom"] = clipJson("seq", 8, 8, 2, true);
    // Puts real images in place while the manifest still names them. The links made below need
    // tabby/idle.png, tabby/walk.png and seq/f1.png as targets.
    pack.write();
    pack.manifest["states"]["sit"]["file"] = "linked-strip.png";
    pack.manifest["states"]["walk"]["file"] = "linked-folder/walk.png";
    pack.writeManifest();
    // A relative target is resolved from the link's own folder, so this one leads to
    // tabby/idle.png inside the pack. For the same reason the frame link below names just
    // "f1.png".
    fs::create_symlink("tabby/idle.png", pack.file("linked-strip.png"));
    fs::create_directory_symlink("tabby", pack.file("linked-folder"));
    fs::remove(pack.file("seq/f2.png"));
    fs::create_symlink("f1.png", pack.file("seq/f2.png"));
    fs::create_directory_symlink(dir / "real", dir / "via-link");

    // Through via-link the given folder and the resolved image paths begin differently.
    // Containment has to be judged with the pack folder resolved too, or its own images would seem
    // to lie outside.
    for (const fs::path& folder : {pack.folder, dir / "via-link/pack"}) {
        EXPECT_EQ(loadError(folder), std::nullopt) << folder;
        const Pack loaded = Pack::load(folder, false);
        // Load probes the images; animation must then be able to read frames through the same
        // links, two for each clip.
        EXPECT_EQ(loaded.animation(PetState::sit, "tabby", std::nullopt).frames.size(), 2u) << folder;
        EXPECT_EQ(loaded.animation(PetState::walk, "tabby", std::nullopt).frames.size(), 2u) << folder;
        EXPECT_EQ(loaded.animation(PetState::groom, "tabby", std::nullopt).frames.size(), 2u) << folder;
    }
}

TEST(PackLoading, ImagesBeyondThePixelCapsAreRefusedFromTheirHeader) {
    TempDir dir;
    PackFixture pack(dir / "pack");
    pack.write();
    // The header claims 100000 x 100000; there are no pixels behind it at all.
    testing::writeClaimedPng(pack.file("tabby/idle.png"), 100000, 100000);
    // Reading the size works even for these ten thousand million pixels. The cap is applied by the
    // loader, which must refuse before it tries to decode.
    EXPECT_EQ(imagePixelSize(pack.file("tabby/idle.png")), (PixelSize{100000, 100000}));
    EXPECT_EQ(loadError(pack.folder), PackError::unreadableImage(pack.file("tabby/idle.png")));

    // Each frame is at the per-image cap; the fifth passes the pack's total.
    PackFixture big(dir / "big");
    big.manifest["states"]["sit"] = clipJson("seq", 8, 8, 5, true);
    big.manifest["states"]["sit"]["frameSize"] = {8192, 8192};
    // Two frames of 8192 x 8 side by side give the 16384 x 8 strips claimed below.
    big.manifest["states"]["idle"]["frameSize"] = {8192, 8};
    for (const char* state : {"walk", "sleep", "react"}) big.manifest["states"][state]["frameSize"] = {8192, 8};
    big.writeManifest();
    for (const char* state : {"idle", "walk", "sleep", "react"}) {
        testing::writeClaimedPng(big.file(std::string("tabby/") + state + ".png"), 16384, 8);
    }
    for (int i = 1; i <= 5; ++i) testing::writeClaimedPng(big.file("seq/f" + std::to_string(i) + ".png"), 8192, 8192);
    // Three frames are accepted and the fourth is refused. Four frames of 8192 x 8192 come to
    // 268,435,456 pixels, and idle's strip, probed earlier, has 131,072 more.
    EXPECT_EQ(loadError(big.folder), PackError::unreadableImage(big.file("seq/f4.png")));
}

TEST(PackFolders, ScanInOrderFirstIdWinsAndReportFailures) {
    TempDir bundle;
    TempDir user;
    // Written before a-pack although it sorts after it, so winning by creation time would give a
    // different result.
    PackFixture(bundle / "b-pack", "shared").write();
    PackFixture(bundle / "a-pack", "shared").write();
    PackFixture(bundle / "c-pack", "only-bundle").write();
    // Sorts first in its own folder but still loses the id "shared", because the bundle folder
    // comes earlier in the list given to loadPacks.
    PackFixture(user / "a-pack", "shared").write();
    PackFixture(user / "z-pack", "only-user").write();
    PackFixture broken(user / "m-broken", "broken");
    broken.manifest["version"] = 3;
    broken.write();
    testing::writeText(user / "m-json/manifest.json", "[");
    testing::writeText(user / "plain-file.txt", "x");
    // Neither this folder nor the hidden one has a manifest, and both are passed over without a
    // report.
    fs::create_directories(user / "no-manifest");
    fs::create_directories(user / ".hidden-pack");

    std::vector<std::pair<fs::path, std::string>> reports;
    std::optional<PackError> brokenError;
    // The list mixes a folder that does not exist, which is skipped quietly, with a plain file,
    // which is reported.
    const auto packs = loadPacks({bundle.path(), bundle / "missing-folder", user.path(), user / "plain-file.txt"}, false,
                                 [&](const fs::path& entry, const std::exception& error) {
                                     reports.emplace_back(entry, error.what());
                                     // Keeps a copy, because the exception is only lent to the
                                     // callback. The cast fails for m-json, whose error is not a
                                     // PackError.
                                     if (const auto* pe = dynamic_cast<const PackError*>(&error)) brokenError = *pe;
                                 });
    std::vector<std::pair<std::string, fs::path>> loaded;
    for (const auto& pack : packs) loaded.emplace_back(pack.id(), pack.folder());
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, fs::path>>{{"shared", bundle / "a-pack"},
                                                                       {"only-bundle", bundle / "c-pack"},
                                                                       {"only-user", user / "z-pack"}}));
    // An assertion, since the lines below index into the list. Exactly three also means that the
    // duplicates of "shared" were dropped without a report.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].first, user / "m-broken");
    EXPECT_EQ(brokenError, PackError::unsupportedVersion(3));
    EXPECT_EQ(reports[1].first, user / "m-json");
    EXPECT_EQ(reports[2].first, user / "plain-file.txt") << "a folder that cannot be listed is told of";
}

// Entries load side by side, yet what comes out is one entry after the other by
// name, whichever finishes first: each id's first-named pack is slow to load (a
// long sequence) and its namesake right after it quick.
TEST(PackFolders, ManyEntriesGivePacksAndReportsInNameOrder) {
    TempDir user;
    std::vector<std::pair<std::string, fs::path>> expectedPacks;
    std::vector<fs::path> expectedReports;
    // Eight rounds of six kinds of entry, which should give 16 packs and 16 reports.
    for (int i = 0; i < 48; ++i) {
        // The padding makes name order match number order; without it "e10" would sort before
        // "e2".
        const fs::path folder = user / ((i < 10 ? "e0" : "e") + std::to_string(i));
        const std::string id = "pack-" + std::to_string(i);
        switch (i % 6) {
        case 0: {
            PackFixture slow(folder, id);
            slow.manifest["states"]["sit"] = clipJson("seq", 8, 8, 96, true);
            slow.write();
            expectedPacks.emplace_back(id, folder);
            break;
        }
        case 1:
            // For i = 7 the id is "pack-6", already held by e06. The pack is valid but must be
            // dropped quietly, so neither expected list gets an entry.
            PackFixture(folder, "pack-" + std::to_string(i - 1)).write();
            break;
        case 2: {
            PackFixture broken(folder, id);
            broken.manifest["version"] = 3;
            broken.write();
            expectedReports.push_back(folder);
            break;
        }
        case 3:
            testing::writeText(folder / "manifest.json", "{");
            expectedReports.push_back(folder);
            break;
        case 4:
            // A folder without a manifest must give neither a pack nor a report.
            fs::create_directories(folder);
            break;
        default:
            PackFixture(folder, id).write();
            expectedPacks.emplace_back(id, folder);
        }
    }

    std::vector<fs::path> reports;
    std::vector<std::string> kinds;
    const auto packs = loadPacks({user.path()}, false, [&](const fs::path& entry, const std::exception& error) {
        // These lists are filled without a lock, so the callback must not be run by two threads at
        // once, even though the packs load side by side.
        reports.push_back(entry);
        if (const auto* pe = dynamic_cast<const PackError*>(&error)) {
            kinds.push_back(*pe == PackError::unsupportedVersion(3) ? "version" : "other pack error");
        } else {
            kinds.push_back(dynamic_cast<const DecodingError*>(&error) ? "decoding" : "other");
        }
    });
    std::vector<std::pair<std::string, fs::path>> loaded;
    for (const auto& pack : packs) loaded.emplace_back(pack.id(), pack.folder());
    EXPECT_EQ(loaded, expectedPacks);
    EXPECT_EQ(reports, expectedReports);
    // Entries 2 and 3 of each round are the failing ones, so reports alternate: e02 has the bad
    // version, e03 the bad JSON, e08 the version again. Even positions are therefore "version" and
    // odd ones "decoding".
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(kinds[i], i % 2 ? "decoding" : "version") << reports[i];
}

}  // namespace
}  // namespace pelto
