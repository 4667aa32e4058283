/*
 * Checks the packs, props, previews and download files that the build has already painted into the
 * share folders; the generator itself is run here just for the repeatability and argument tests.
 * Most tests get their packs from installedPacks, which reports folders the loader rejects, and
 * then look at manifests, decoded pixels or files on disk. The colour helpers decide whether a
 * pixel can be explained as fur, as a fixed colour or as a blend of the two. Files the tests write
 * themselves go into temporary folders.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>

#include "core/packs/image_reader.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/prop_art_item.hpp"
#include "tests/support/temp_dir.hpp"

// The art packgen paints at build time, checked with the real pack loader.
namespace pelto {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const fs::path kShare = PELTO_SHARE_DIR;
const fs::path kTestShare = PELTO_TEST_SHARE_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps each regular file's path, relative to the root, to its bytes, so two trees in different
// places are equal when their names and contents match. Empty folders leave no trace in the map.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = readFile(entry.path());
    }
    return files;
}

int runPackgen(const std::string& arguments) {
    const int raw = std::system((std::string(PELTO_PACKGEN) + " " + arguments + " 2>&1").c_str());
    // std::system returns a wait status rather than an exit code, so the code has to be unpacked
    // before it can be compared with 2. A shell ended by a signal gives -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string text;
    // Room for two hex digits and the terminating null.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        // The zero padding keeps two digits per byte, so 10 becomes "0a" and the 32 bytes of a
        // SHA-256 digest give 64 characters.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::vector<Pack> installedPacks() {
    std::vector<std::string> failures;
    auto packs = loadPacks({kShare / "Packs"}, false, [&](const fs::path& entry, const std::exception& error) {
        failures.push_back(entry.string() + ": " + error.what());
    });
    // Rejected folders are gathered and reported together. EXPECT rather than ASSERT lets the
    // caller go on with the packs that did load.
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    return packs;
}

TEST(Packgen, SameSeedWritesTheSameBytes) {
    TempDir dir;
    ASSERT_EQ(runPackgen("--seed 1 --share " + (dir / "share").string() + " --test-share " + (dir / "test").string()), 0);
    // The build painted its copy with the same seed in another run.
    const auto again = tree(dir / "share");
    const auto built = tree(kShare);
    // An empty tree would let the loop below pass without comparing anything.
    ASSERT_FALSE(again.empty());
    // Equal counts, together with finding each new path in the built tree, mean that neither tree
    // holds a file the other lacks.
    EXPECT_EQ(again.size(), built.size());
    for (const auto& [path, bytes] : again) {
        const auto found = built.find(path);
        ASSERT_NE(found, built.end()) << path;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the raw bytes of both files;
        // the path is enough to find the file.
        EXPECT_TRUE(found->second == bytes) << path << " differs between runs";
    }
    EXPECT_TRUE(tree(dir / "test") == tree(kTestShare));
}

TEST(Packgen, RejectsUnknownArguments) {
    EXPECT_EQ(runPackgen("--colour red"), 2);
    EXPECT_EQ(runPackgen(""), 2);
}

TEST(Packgen, InstallsTheParadeCastAndTheirPacks) {
    std::map<std::string, Pack> byID;
    for (const Pack& pack : installedPacks()) byID.emplace(pack.id(), pack);
    for (const char* id : {"realistic-cats", "realistic-cats-siamese", "realistic-cats-tuxedo", "realistic-dogs", "pixel-cats"}) {
        // A missing id does not stop the test here, but byID.at below throws for the ids it needs,
        // which fails the test as well.
        EXPECT_TRUE(byID.count(id)) << id;
    }
    const Pack& cats = byID.at("realistic-cats");
    EXPECT_GE(cats.manifest().variants.size(), 3u);
    EXPECT_TRUE(cats.supportsRecolor());
    EXPECT_EQ(byID.at("realistic-dogs").manifest().species, Species::dog);
    EXPECT_EQ(byID.at("pixel-cats").manifest().render.filter, Manifest::Render::Filter::nearest);
    // each cat pack has a temperament of its own in two-pet scenes
    std::set<std::string> temperaments;
    for (const char* id : {"realistic-cats", "realistic-cats-siamese", "realistic-cats-tuxedo"}) {
        const auto& personality = byID.at(id).manifest().personality;
        ASSERT_TRUE(personality && personality->social) << id;
        // The two traits are joined into one key, so three distinct keys mean that no two of these
        // packs share both. A missing whenPounced counts as empty text.
        temperaments.insert(personality->social->whenPounced.value_or("") + std::to_string(*personality->social->initiative));
    }
    EXPECT_EQ(temperaments.size(), 3u);
}

TEST(Packgen, EveryPackPaintsEveryStateWithLeadInsAndVoice) {
    for (const Pack& pack : installedPacks()) {
        SCOPED_TRACE(pack.id());
        // Each state must resolve to itself, not to another state standing in for it.
        for (PetState state : allCases<PetState>()) EXPECT_EQ(pack.resolved(state), state) << toString(state);
        const Manifest& m = pack.manifest();
        // A missing list of alternates is treated as an empty one, so it fails the expectation in
        // the same way.
        for (PetState state : {PetState::idle, PetState::sit}) EXPECT_FALSE(m.states.at(std::string(toString(state))).alternates.value_or(std::vector<Manifest::State>{}).empty());
        for (PetState state : {PetState::react, PetState::stretch, PetState::lie, PetState::trick, PetState::yawn, PetState::startle, PetState::peek}) {
            EXPECT_FALSE(m.states.at(std::string(toString(state))).loop) << toString(state);
        }
        ASSERT_TRUE(m.transitions);
        ASSERT_TRUE(m.turn);
        // The path is tested first, because file_size needs a file to look at.
        EXPECT_TRUE(pack.reactSoundPath() && fs::file_size(*pack.reactSoundPath()) > 1000);
        EXPECT_TRUE(pack.photoPath());
        EXPECT_TRUE(m.tagline && m.facts && !m.facts->empty());
    }
}

// The self-test looks for a point that is opaque in every frame of the clip on
// screen and one that is clear in every frame; climbing needs a clip taller
// than the pet.
TEST(Packgen, ClipsOfferSteadyTestPixelsAndATallClimb) {
    for (const Pack& pack : installedPacks()) {
        const std::string variant = pack.manifest().variants.front().id;
        const AnimationSet set = pack.animations(variant, std::nullopt);
        for (PetState state : allCases<PetState>()) {
            const SpriteAnimation& clip = set[state];
            const AlphaMask& first = clip.masks.front();
            bool steadyOpaque = false, steadyClear = false;
            // The index i names the same point in each mask, so the masks of a clip must all have
            // the same size. A point that is opaque in three frames out of four counts for neither
            // flag. The opaque and the clear point may lie anywhere, and one of each is enough.
            for (std::size_t i = 0; i < first.opaque().size(); ++i) {
                const bool opaque = std::all_of(clip.masks.begin(), clip.masks.end(), [&](const AlphaMask& m) { return m.opaque()[i]; });
                const bool clear = std::none_of(clip.masks.begin(), clip.masks.end(), [&](const AlphaMask& m) { return m.opaque()[i]; });
                steadyOpaque = steadyOpaque || opaque;
                steadyClear = steadyClear || clear;
            }
            EXPECT_TRUE(steadyOpaque && steadyClear) << pack.id() << " " << toString(state);
        }
        EXPECT_GT(set[PetState::climb].masks.front().filledHeight(), pack.frameHeight()) << pack.id();
    }
}

// Treats colours as points in space and returns how far c lies from the line between a and b. t is
// the place of the nearest point along that line, held between 0 and 1 so that it cannot pass
// either end. From (0,0,0) to (100,0,0), the colour (50,3,4) gives t = 0.5 and a distance of 5.
// When a and b are equal the span is 0, and the result is the distance to that single colour.
double distanceToSegment(const RGB& c, const RGB& a, const RGB& b) {
    const double ax = a.r, ay = a.g, az = a.b;
    const double dx = b.r - ax, dy = b.g - ay, dz = b.b - az;
    const double span = dx * dx + dy * dy + dz * dz;
    const double t = span > 0 ? std::clamp(((c.r - ax) * dx + (c.g - ay) * dy + (c.b - az) * dz) / span, 0.0, 1.0) : 0.0;
    return std::hypot(c.r - (ax + t * dx), c.g - (ay + t * dy), c.b - (az + t * dz));
}

// A thin line (a whisker, an eyelid) never covers a whole pixel: its pixels mix
// the line's fixed colour with the fur under it.
bool mixesFixedWithFur(const RGB& c, const std::vector<RGB>& fixed, const FurPalette& fur) {
    for (const RGB& f : fixed) {
        // The fur ramp is sampled at eleven points, from 0 to 1 in tenths, and a line is drawn
        // from the fixed colour to each. Together the lines fan out over the triangle between the
        // fixed colour and the two fur colours, and c passes when it lies within 6 of one of them.
        for (int step = 0; step <= 10; ++step) {
            if (distanceToSegment(c, f, fur.primary.mixed(fur.secondary, step / 10.0)) < 6) return true;
        }
    }
    return false;
}

// Recolouring maps fur by its luminance and leaves fixed colours alone, so fur
// must lie on the ramp between the first two fur colours and fixed colours must
// be painted exactly. Edges where fur meets a fixed colour blend a little.
TEST(Packgen, FurLiesOnTheVariantRampAndFixedColoursAreExact) {
    for (const Pack& pack : installedPacks()) {
        for (const auto& variant : pack.manifest().variants) {
            SCOPED_TRACE(pack.id() + "/" + variant.id);
            const auto palette = pack.furPalette(variant);
            std::set<std::uint32_t> fixed;
            std::vector<RGB> fixedColours;
            for (const auto& text : variant.fixedColors.value_or(std::vector<std::string>{})) {
                const RGB c = *RGB::fromHex(text);
                fixedColours.push_back(c);
                // Packed as red, green, blue from the high byte down, so (16, 32, 48) becomes
                // 0x102030. colourAt packs pixels in the same order, which makes a lookup in the
                // set an exact colour match.
                fixed.insert((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
            }
            std::set<std::uint32_t> seenFixed;
            long opaque = 0, stray = 0;
            for (PetState state : {PetState::idle, PetState::sit, PetState::walk}) {
                const Bitmap strip = decodeImage(pack.folder() / (variant.id + "/" + std::string(toString(state)) + ".png"));
                const int w = strip.width(), h = strip.height();
                auto colourAt = [&](int x, int y) {
                    // Pixels are stored row by row with four bytes each; the Bitmap constants give
                    // the place of each channel within the four.
                    const std::size_t i = std::size_t(y * w + x) * 4;
                    return (std::uint32_t(strip.bgra[i + Bitmap::red]) << 16) |
                           (std::uint32_t(strip.bgra[i + Bitmap::green]) << 8) | strip.bgra[i + Bitmap::blue];
                };
                // Partly transparent pixels are not judged, and they also mark their neighbours as
                // edges below.
                auto solid = [&](int x, int y) { return strip.bgra[std::size_t(y * w + x) * 4 + Bitmap::alpha] == 255; };
                // The outermost rows and columns are left out so that the 3 x 3 neighbourhood
                // below stays inside the picture.
                for (int y = 1; y + 1 < h; ++y) {
                    for (int x = 1; x + 1 < w; ++x) {
                        if (!solid(x, y)) continue;
                        ++opaque;
                        const std::uint32_t key = colourAt(x, y);
                        // An exact fixed colour counts towards the opaque total and is remembered,
                        // but it can never be a stray.
                        if (fixed.count(key)) {
                            seenFixed.insert(key);
                            continue;
                        }
                        // where fur meets the outline or an eye the two blend
                        bool edge = false;
                        // The centre is part of the 3 x 3 block but cannot set the flag, since it
                        // is already known to be solid and not a fixed colour. One clear or fixed
                        // neighbour is enough to excuse the pixel.
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) edge = edge || !solid(x + dx, y + dy) || fixed.count(colourAt(x + dx, y + dy));
                        }
                        const RGB c{std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key)};
                        // A stray is a pixel away from edges that is more than 6 from the fur ramp
                        // and that no thin line explains. The costlier mixing test runs last, for
                        // the few pixels the first two leave over.
                        if (!edge && distanceToSegment(c, palette.primary, palette.secondary) > 6 &&
                            !mixesFixedWithFur(c, fixedColours, palette)) {
                            ++stray;
                        }
                    }
                }
            }
            // Keeps the share below from dividing by zero, and a picture without opaque pixels
            // from passing.
            ASSERT_GT(opaque, 0);
            // With 20000 opaque pixels, 199 strays pass and 200 fail.
            EXPECT_LT(double(stray) / opaque, 0.01);
            EXPECT_GE(seenFixed.size(), 3u);  // outline, eyes and nose at least
        }
    }
}

// A user's blue-grey cat: the ginger's fur follows the photo while its eyes,
// nose and outline stay as painted.
TEST(Packgen, RecolouringRepaintsTheFurAndKeepsTheFace) {
    const auto packs = installedPacks();
    const auto cats = std::find_if(packs.begin(), packs.end(), [](const Pack& p) { return p.id() == "realistic-cats"; });
    ASSERT_NE(cats, packs.end());
    const FurPalette blue{*RGB::fromHex("#7C8FB8"), *RGB::fromHex("#2E3A5C")};
    // The same clip is built twice, once without a palette and once with the blue one, so
    // differences between the two come from recolouring.
    const SpriteAnimation painted = cats->animation(PetState::sit, "ginger", std::nullopt);
    const SpriteAnimation recoloured = cats->animation(PetState::sit, "ginger", blue);
    const Bitmap& before = *painted.frames.front();
    const Bitmap& after = *recoloured.frames.front();
    // Equal sizes are needed because index i must mean the same pixel in both pictures.
    ASSERT_EQ(before.bgra.size(), after.bgra.size());
    // The eye colour is the second fixed colour of the first variant, while the clips are those of
    // "ginger". The test relies on ginger staying first in the manifest and on the order of its
    // fixed colours.
    const RGB iris = *RGB::fromHex(cats->manifest().variants.front().fixedColors->at(1));
    long fur = 0, blueFur = 0, irisSeen = 0, irisKept = 0;
    for (std::size_t i = 0; i < before.pixelCount(); ++i) {
        if (before.bgra[i * 4 + Bitmap::alpha] != 255) continue;
        const RGB was = *before.opaqueColor(i);
        // A pixel that lost its opaque colour gets a default one, so it is compared like the
        // others instead of ending the test.
        const RGB now = after.opaqueColor(i).value_or(RGB{});
        if (was == iris) {
            ++irisSeen;
            irisKept += now == iris;
        } else if (was.r > was.b + 60) {  // the ginger's orange fur
            ++fur;
            // The comparison adds 1 or 0. Fur counts as blue once its blue exceeds its red, the
            // reverse of what let it in.
            blueFur += now.b > now.r;
        }
    }
    // Without this, a clip showing no eye colour would pass the next line as 0 equal to 0.
    EXPECT_GT(irisSeen, 0);
    EXPECT_EQ(irisKept, irisSeen);
    ASSERT_GT(fur, 1000);
    // Of 2000 fur pixels, at least 1941 must have turned blue.
    EXPECT_GT(double(blueFur) / fur, 0.97);
}

TEST(Packgen, EveryPropWithoutADrawingHasAPictureInEveryStyle) {
    std::set<std::string> styles;
    // Packs that share a style collapse into one entry, so the props of a style are checked once.
    for (const Pack& pack : installedPacks()) styles.insert(pack.manifest().style);
    ASSERT_FALSE(styles.empty());
    for (const std::string& style : styles) {
        for (PropArtItem item : allCases<PropArtItem>()) {
            if (hasBuiltInDrawing(item)) continue;
            const fs::path file = kShare / "Props" / style / (std::string(toString(item)) + ".png");
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_GT(imagePixelSize(file).pixels(), 0) << file;
        }
        // The renderer draws the box's bottom 55 % in front of a pet sitting in
        // it, so that part must be solid below the front corner of the rim.
        const Bitmap box = decodeImage(kShare / "Props" / style / "box.png");
        // Just right of the middle: a box 300 pixels wide is checked in column 151.
        const int column = int(box.width() * 0.505);
        // For a height of 210 this covers rows 105 to 198, leaving out the lowest part of the
        // picture.
        for (int row = int(box.height() * 0.5); row < int(box.height() * 0.95); ++row) {
            ASSERT_EQ(box.bgra[std::size_t(row * box.width() + column) * 4 + Bitmap::alpha], 255) << style << " row " << row;
        }
    }
    EXPECT_GT(imagePixelSize(kShare / "Welcome.jpg").width, 1000);
}

TEST(Packgen, PackServerFilesMatchTheirIndexAndAssembleIntoPacks) {
    const fs::path server = kShare / "pack-server";
    std::set<std::string> served;
    for (const auto& entry : fs::directory_iterator(server)) {
        // The folder's name, the id in its index and the id of the assembled pack must all agree.
        const std::string id = entry.path().filename().string();
        SCOPED_TRACE(id);
        served.insert(id);
        const auto index = nlohmann::json::parse(readFile(entry.path() / "index.json"));
        EXPECT_EQ(index.at("id"), id);
        // The served files are put back under their listed paths in a fresh folder. Loading the
        // result shows that the index alone names enough files to make a working pack.
        TempDir staged;
        std::set<std::string> paths;
        for (const auto& file : index.at("files")) {
            const std::string path = file.at("path"), digest = file.at("sha256");
            // insert reports false for a path already present, so a path listed twice fails.
            EXPECT_TRUE(paths.insert(path).second) << path;
            // Files are stored under their digest, so the hash of the bytes must match both the
            // file's name and its index entry.
            const std::string bytes = readFile(entry.path() / "files" / digest);
            EXPECT_EQ(bytes.size(), file.at("size").get<std::size_t>()) << path;
            EXPECT_EQ(sha256(bytes), digest) << path;
            // A listed path may contain folders, which ofstream does not create.
            fs::create_directories((staged / path).parent_path());
            // The unnamed stream is closed at the end of the statement, so the bytes are on disk
            // before the pack is loaded.
            std::ofstream(staged / path, std::ios::binary) << bytes;
        }
        const Pack pack = Pack::load(staged.path(), false);
        EXPECT_EQ(pack.id(), id);
        // The result is not needed; an exception while building the animations is what would fail
        // the test.
        pack.animations(pack.manifest().variants.front().id, std::nullopt);
    }
    // one pack only offered for download, one already installed
    const auto previews = loadPacks({kShare / "Previews"}, true, [](const fs::path& entry, const std::exception& error) {
        ADD_FAILURE() << entry << ": " << error.what();
    });
    // Stops here on any other count, since the lines below use the first preview.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(served.count(previews.front().id()));
    EXPECT_TRUE(served.count("pixel-cats"));
    // A preview must come without its idle strip, so it cannot pass for a complete pack.
    EXPECT_FALSE(fs::exists(previews.front().folder() / previews.front().manifest().variants.front().id / "idle.png"));
    // the tests' copy is the same two trees
    EXPECT_TRUE(tree(server) == tree(kTestShare / "pack-server"));
    EXPECT_TRUE(tree(kShare / "Previews") == tree(kTestShare / "Previews"));
}

}  // namespace
}  // namespace pelto
