#include <gtest/gtest.h>

#include <QImage>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/support/http_recorder.hpp"
#include "tests/support/image_files.hpp"
#include "tests/e2e/support/x_test_support.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_dir.hpp"

// The "Choose a Character" window of the whole program on the test stack,
// over a saved character: a preview pack downloaded behind the card and
// chosen, and a download that cannot reach its server.
namespace pelto::testing::e2e {
namespace {

const std::string kWindowName = "Choose a Character";
// Within the window, with the list scrolled to its end: the photo section's
// "Choose Photo…" button, the start of its status line and the "Main color"
// well.
const QPoint kChoosePhoto(124, 425);
const QPoint kPhotoStatus(46, 450);
const QPoint kMainColor(131, 504);

// Settings and installed packs of their own for each test, with a saved
// grey house cat.
class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(config.path() / "pelto");
        std::ofstream(config.path() / "pelto/settings.json")
            << R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})";
        environment.set("XDG_CONFIG_HOME", config.path());
        environment.set("XDG_DATA_HOME", data.path());
    }

    std::unique_ptr<Process> start(std::vector<std::string> options) {
        std::vector<std::string> argv{binPath("pelto"), "-debugOpen", "picker", "-debugDownload",
                                      "realistic-cats-bengal"};
        argv.insert(argv.end(), options.begin(), options.end());
        return std::make_unique<Process>(argv);
    }

    // The picker with usage reports going to `collector`: the photo analysis
    // reports its result as a usage signal. `cascades`: the cat-face cascades
    // to use instead of the system's.
    std::unique_ptr<Process> startReporting(const HttpRecorder& collector, std::vector<std::string> options,
                                            const std::string& cascades = "") {
        ::setenv("PELTO_ANALYTICS_URL", collector.url("/collect").c_str(), 1);
        ::setenv("PELTO_ANALYTICS_ID", "pelto-e2e", 1);
        if (!cascades.empty()) ::setenv("PELTO_CASCADE_DIR", cascades.c_str(), 1);
        std::vector<std::string> argv{binPath("pelto"), "-debugOpen", "picker", "-telemetryEnabled", "YES"};
        argv.insert(argv.end(), options.begin(), options.end());
        auto program = std::make_unique<Process>(argv);
        for (const char* name : {"PELTO_ANALYTICS_URL", "PELTO_ANALYTICS_ID", "PELTO_CASCADE_DIR"}) ::unsetenv(name);
        return program;
    }

    nlohmann::json stored() const {
        std::ifstream file(config.path() / "pelto/settings.json");
        return nlohmann::json::parse(file, nullptr, false);
    }
    bool installed() const { return std::filesystem::exists(data.path() / "pelto/Packs/realistic-cats-bengal"); }

    TempDir config;
    TempDir data;
    pelto::testing::ScopedEnvironment environment;
};

std::string pickerWindow() {
    const std::string ids = capture("xdotool search --onlyvisible --name '^" + kWindowName + "$' 2>/dev/null");
    return ids.substr(0, ids.find('\n'));
}

// Whether the card shows Try Again: the accent's orange pill at the foot of
// the card's text column, which lies centred in the window.
bool showsTryAgain(const QRect& window, const std::string& name) {
    const QImage shot = screenshot(name);
    const QPoint panel = window.center() - QPoint(310, 170);
    const QRect buttons(panel + QPoint(296, 250), QSize(300, 70));
    int orange = 0;
    for (int y = buttons.top(); y <= buttons.bottom(); ++y) {
        for (int x = buttons.left(); x <= buttons.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) > 60 && qGreen(pixel) < 140 && qBlue(pixel) < 70) ++orange;
        }
    }
    return orange > 400;
}

TEST_F(Picker, ADownloadOptionInstallsThePreviewChoosesItAndCloses) {
    const auto program = start({});
    ASSERT_TRUE(waitUntil([] { return !pickerWindow().empty(); }, {}, startupDeadline())) << "the window";
    EXPECT_EQ(windowGeometry(pickerWindow()).size(), QSize(924, 600));
    screenshot("picker-download");
    EXPECT_TRUE(waitUntil([] { return pickerWindow().empty(); }, {}, startupDeadline())) << "the window stays";
    EXPECT_TRUE(installed());
    // The choice is on disk by the time the window goes: killed at once, the
    // program keeps it.
    EXPECT_EQ(program->signalAndWait(SIGKILL), 128 + SIGKILL);
    const nlohmann::json settings = stored();
    EXPECT_EQ(settings.value("packID", ""), "realistic-cats-bengal") << settings.dump();
    EXPECT_EQ(settings.value("variantID", ""), "gold");
}

TEST_F(Picker, OnACleanMachineTheOptionOpensThePickerBesideTheWelcomeAndItsDownloadIsChosen) {
    std::filesystem::remove(config.path() / "pelto/settings.json");
    const auto welcome = [] {
        return !capture("xdotool search --onlyvisible --name '^Welcome to Pelto$' 2>/dev/null").empty();
    };
    const auto program = start({});
    ASSERT_TRUE(waitUntil([&] { return welcome() && !pickerWindow().empty(); },
                          [&] { return std::string(welcome() ? "only the welcome" : "no welcome"); },
                          startupDeadline()))
        << "both windows";
    screenshot("picker-beside-welcome");
    nlohmann::json settings;
    // No settings file until the choice writes one.
    EXPECT_TRUE(waitUntil(
        [&] {
            settings = stored();
            return settings.is_object() && settings.value("packID", "") == "realistic-cats-bengal";
        },
        [&] { return settings.dump(); }, startupDeadline()))
        << "the download chosen";
    EXPECT_TRUE(installed());
}

TEST_F(Picker, AFailedDownloadShowsTryAgainAndEscapeTakesTheCardThenTheWindowAway) {
    const auto program = start({"-debugPacksURL", "http://127.0.0.1:9/"});
    ASSERT_TRUE(waitUntil([] { return !pickerWindow().empty(); }, {}, startupDeadline())) << "the window";
    const std::string window = pickerWindow();
    const QRect box = windowGeometry(window);
    ASSERT_TRUE(waitUntil([&] { return showsTryAgain(box, "picker-failed"); }, {}, startupDeadline()))
        << "no Try Again on the card";
    run({"xdotool", "windowactivate", "--sync", window});
    run({"xdotool", "key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return !showsTryAgain(box, "picker-card-gone"); })) << "the card stays";
    EXPECT_FALSE(pickerWindow().empty()) << "the first Escape is the card's";
    run({"xdotool", "key", "Escape"});
    EXPECT_TRUE(waitUntil([] { return pickerWindow().empty(); })) << "the second Escape closes the window";
    EXPECT_FALSE(installed());
    EXPECT_EQ(stored().value("packID", ""), "realistic-cats");
}

void moveInSteps(QPoint from, QPoint to, int steps) {
    for (int i = 1; i <= steps; ++i) {
        const QPoint step = from + (to - from) * i / steps - (from + (to - from) * (i - 1) / steps);
        run({"xdotool", "mousemove_relative", "--", std::to_string(step.x()), std::to_string(step.y())});
    }
}

bool collected(const HttpRecorder& collector, const std::string& text) {
    for (const auto& request : collector.requests()) {
        if (request.body.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST_F(Picker, APhotoDroppedOnThePhotoSectionIsAnalysed) {
    RgbaImage landscape(640, 480, {90, 150, 220, 255});
    landscape.fill(0, 320, 640, 160, {60, 120, 40, 255});
    writePng(config.path() / "landscape.png", landscape);
    HttpRecorder collector;
    const auto program = startReporting(collector, {});
    ASSERT_TRUE(waitUntil([] { return !pickerWindow().empty(); }, {}, startupDeadline())) << "the window";
    const QRect box = windowGeometry(pickerWindow());

    // The section lies below the grid: the wheel over the choices brings the
    // end of the list, and the section with it, to the panel's foot.
    run({"xdotool", "mousemove", std::to_string(box.left() + 200), std::to_string(box.top() + 300)});
    for (int i = 0; i < 20; ++i) run({"xdotool", "click", "5"});
    screenshot("picker-photo-section");
    const QPoint section = box.topLeft() + QPoint(220, 470);

    const std::string file = "file://" + (config.path() / "landscape.png").string();
    auto source = startDrag({"--uri", file}, 300, 300);
    moveInSteps(QPoint(310, 300), section, 16);
    ASSERT_TRUE(source->waitForLine("accepted")) << "the section never took the drag";
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    EXPECT_TRUE(source->waitForLine("dropped")) << "the section refused the photo";
    EXPECT_TRUE(waitUntil([&] { return collected(collector, "photo.analyzed") && collected(collector, "notAPet"); },
                          {}, startupDeadline()))
        << "no analysis reported";
    screenshot("picker-photo-analysed");
}

std::string visibleWindow(const std::string& name) {
    const std::string ids = capture("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null");
    return ids.substr(0, ids.find('\n'));
}

void clickAt(QPoint at) {
    run({"xdotool", "mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y())});
    run({"xdotool", "click", "1"});
}

// Escape in the dialog named `name` (its keyboard focus given first) closes it.
::testing::AssertionResult escapeCloses(const std::string& name) {
    const std::string dialog = visibleWindow(name);
    if (dialog.empty()) return ::testing::AssertionFailure() << name << " is not shown";
    run({"xdotool", "windowactivate", "--sync", dialog});
    run({"xdotool", "key", "Escape"});
    return waitUntil([&] { return visibleWindow(name).empty(); });
}

// The photo section's buttons open the desktop's dialogs: a photo chosen by
// its path in the file dialog is analysed, a colour well opens the colour
// dialog, Escape closes each, and the program goes on with its pet.
TEST_F(Picker, ChoosePhotoAndTheColorWellsOpenDialogsThatEscapeCloses) {
    const std::filesystem::path photo = config.path() / "cat.png";
    std::filesystem::copy_file(std::filesystem::path(PELTO_TEST_PHOTOS) / "chelsea.png", photo);
    HttpRecorder collector;
    const auto program = startReporting(collector, {});
    ASSERT_TRUE(waitUntil([] { return !pickerWindow().empty(); }, {}, startupDeadline())) << "the window";
    ASSERT_TRUE(waitUntil([&] { return !overlayWindow(*program).empty(); }, {}, startupDeadline())) << "the pet";
    const QRect box = windowGeometry(pickerWindow());
    run({"xdotool", "mousemove", std::to_string(box.left() + 200), std::to_string(box.top() + 300)});
    for (int i = 0; i < 20; ++i) run({"xdotool", "click", "5"});
    const QRect status(box.topLeft() + kPhotoStatus, QSize(380, 30));
    const QImage before = stillScreen(status, "picker-photo-idle");

    clickAt(box.topLeft() + kChoosePhoto);
    ASSERT_TRUE(waitUntil([] { return !visibleWindow("Choose Photo").empty(); }, {}, startupDeadline()))
        << "no file dialog";
    screenshot("picker-file-dialog");
    EXPECT_TRUE(escapeCloses("Choose Photo")) << "the file dialog stays";
    EXPECT_FALSE(collected(collector, "photo.analyzed")) << "a cancelled dialog started an analysis";

    clickAt(box.topLeft() + kChoosePhoto);
    ASSERT_TRUE(waitUntil([] { return !visibleWindow("Choose Photo").empty(); }, {}, startupDeadline()))
        << "no file dialog the second time";
    run({"xdotool", "windowactivate", "--sync", visibleWindow("Choose Photo")});
    run({"xdotool", "type", "--delay", "20", photo.string()});
    run({"xdotool", "key", "Return"});
    EXPECT_TRUE(waitUntil([] { return visibleWindow("Choose Photo").empty(); })) << "the file dialog stays";
    EXPECT_TRUE(waitUntil([&] { return collected(collector, "photo.analyzed") && collected(collector, "matched"); },
                          {}, startupDeadline()))
        << "the chosen photo was not analysed";
    const QImage after = stillScreen(status, "picker-photo-matched");
    EXPECT_GT(changedPixels(before, after, status), 100) << "the status line did not change";

    clickAt(box.topLeft() + kMainColor);
    ASSERT_TRUE(waitUntil([] { return !visibleWindow("Main color").empty(); }, {}, startupDeadline()))
        << "no colour dialog";
    screenshot("picker-color-dialog");
    EXPECT_TRUE(escapeCloses("Main color")) << "the colour dialog stays";

    EXPECT_FALSE(program->exitStatus().has_value()) << "the program ended";
    EXPECT_FALSE(overlayWindow(*program).empty()) << "the pet is gone";
    EXPECT_FALSE(pickerWindow().empty()) << "the picker closed with a dialog";
}

// A cat-face "cascade" of one stage that every window passes: any photo then
// holds a cat, so the match does not hang on what the photo shows.
void writeAcceptingCascades(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const char* cascade = R"(<?xml version="1.0"?>
<opencv_storage>
<cascade>
  <stageType>BOOST</stageType>
  <featureType>HAAR</featureType>
  <height>24</height>
  <width>24</width>
  <stageParams><boostType>GAB</boostType><minHitRate>0.995</minHitRate><maxFalseAlarm>0.5</maxFalseAlarm>
    <weightTrimRate>0.95</weightTrimRate><maxDepth>1</maxDepth><maxWeakCount>1</maxWeakCount></stageParams>
  <featureParams><maxCatCount>0</maxCatCount><featSize>1</featSize><mode>BASIC</mode></featureParams>
  <stageNum>1</stageNum>
  <stages>
    <_>
      <maxWeakCount>1</maxWeakCount>
      <stageThreshold>-1.0e+06</stageThreshold>
      <weakClassifiers>
        <_><internalNodes>0 -1 0 0.</internalNodes><leafValues>1. 1.</leafValues></_></weakClassifiers></_></stages>
  <features>
    <_><rects><_>0 0 24 24 -1.</_><_>0 0 12 24 2.</_></rects><tilted>0</tilted></_></features></cascade>
</opencv_storage>
)";
    for (const char* name : {"haarcascade_frontalcatface.xml", "haarcascade_frontalcatface_extended.xml"}) {
        std::ofstream(folder / name) << cascade;
    }
}

// A pack in the user's folder names its variants with markup that would fetch
// a picture from a tracker of ours. After a photo match the photo section
// names the variant; shown as plain text, nothing is fetched.
TEST_F(Picker, AVariantNameHoldingMarkupFetchesNothing) {
    HttpRecorder tracker;
    tracker.answer("/seen.png", 200, "", "image/png");
    const std::filesystem::path pack = data.path() / "pelto/Packs/aaa-markup-cats";
    std::filesystem::create_directories(pack.parent_path());
    std::filesystem::copy(std::filesystem::path(PELTO_TEST_BIN_DIR) / "../share/pelto/Packs/realistic-cats", pack,
                          std::filesystem::copy_options::recursive);
    nlohmann::json manifest = nlohmann::json::parse(std::ifstream(pack / "manifest.json"));
    manifest["id"] = "aaa-markup-cats";  // first in the catalogue: the photo's match
    for (auto& variant : manifest["variants"]) variant["name"] = "<img src=\"" + tracker.url("/seen.png") + "\">";
    std::ofstream(pack / "manifest.json") << manifest.dump();
    writeAcceptingCascades(config.path() / "cascades");
    // Small: with a cascade that takes every window, the search's cost grows
    // with the photo's area.
    RgbaImage photo(48, 36, {90, 150, 220, 255});
    photo.fill(12, 6, 24, 24, {200, 120, 40, 255});
    // A flat window is never a face: the search leaves the sky out as a canvas.
    photo.fill(18, 12, 12, 12, {120, 60, 20, 255});
    writePng(config.path() / "photo.png", photo);

    HttpRecorder collector;
    const auto program =
        startReporting(collector, {"-debugPhoto", (config.path() / "photo.png").string()}, config.path() / "cascades");
    ASSERT_TRUE(waitUntil([] { return !pickerWindow().empty(); }, {}, startupDeadline())) << "the window";
    ASSERT_TRUE(waitUntil([&] { return collected(collector, "photo.analyzed") && collected(collector, "matched"); },
                          {}, startupDeadline()))
        << "the photo was not matched";
    // The name was laid out before the match was reported; a picture it named
    // would be on its way by now. Closing the window takes another turn of
    // the program's loop before the check.
    run({"xdotool", "windowactivate", "--sync", pickerWindow()});
    run({"xdotool", "key", "Escape"});
    EXPECT_TRUE(waitUntil([] { return pickerWindow().empty(); })) << "the window stays";
    EXPECT_TRUE(tracker.requests().empty()) << "the variant's name was read as markup";
}

}  // namespace
}  // namespace pelto::testing::e2e
