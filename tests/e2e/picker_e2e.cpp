#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"
#include "tests/support/temp_dir.hpp"

// The "Choose a Character" window of the whole program on the test stack,
// over a saved character: a preview pack downloaded behind the card and
// chosen, and a download that cannot reach its server.
namespace pelto::testing::e2e {
namespace {

const std::string kWindowName = "Choose a Character";

// Settings and installed packs of their own for each test, with a saved
// grey house cat.
class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(config.path() / "pelto");
        std::ofstream(config.path() / "pelto/settings.json")
            << R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})";
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? value : "");
        }
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::unique_ptr<Process> start(std::vector<std::string> options) {
        std::vector<std::string> argv{binPath("pelto"), "-debugOpen", "picker", "-debugDownload",
                                      "realistic-cats-bengal"};
        argv.insert(argv.end(), options.begin(), options.end());
        return std::make_unique<Process>(argv);
    }

    nlohmann::json stored() const {
        std::ifstream file(config.path() / "pelto/settings.json");
        return nlohmann::json::parse(file, nullptr, false);
    }
    bool installed() const { return std::filesystem::exists(data.path() / "pelto/Packs/realistic-cats-bengal"); }

    TempDir config;
    TempDir data;
    std::vector<std::pair<std::string, std::string>> saved;
};

std::string pickerWindow() {
    const std::string ids = capture("xdotool search --onlyvisible --name '^" + kWindowName + "$' 2>/dev/null");
    return ids.substr(0, ids.find('\n'));
}

// The window's place and size on the root window.
QRect geometry(const std::string& window) {
    std::istringstream lines(capture("xdotool getwindowgeometry --shell " + window));
    QRect box;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X") box.moveLeft(value);
        if (key == "Y") box.moveTop(value);
        if (key == "WIDTH") box.setWidth(value);
        if (key == "HEIGHT") box.setHeight(value);
    }
    return box;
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
    EXPECT_EQ(geometry(pickerWindow()).size(), QSize(924, 600));
    screenshot("picker-download");
    EXPECT_TRUE(waitUntil([] { return pickerWindow().empty(); }, {}, startupDeadline())) << "the window stays";
    EXPECT_TRUE(installed());
    // Settings reach the disk a quiet moment after the last change.
    nlohmann::json settings;
    EXPECT_TRUE(waitUntil([&] { return (settings = stored()).value("packID", "") == "realistic-cats-bengal"; },
                          [&] { return settings.dump(); }))
        << "the choice stored";
    EXPECT_EQ(settings.value("variantID", ""), "gold");
}

TEST_F(Picker, AFailedDownloadShowsTryAgainAndEscapeTakesTheCardThenTheWindowAway) {
    const auto program = start({"-debugPacksURL", "http://127.0.0.1:9/"});
    ASSERT_TRUE(waitUntil([] { return !pickerWindow().empty(); }, {}, startupDeadline())) << "the window";
    const std::string window = pickerWindow();
    const QRect box = geometry(window);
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

}  // namespace
}  // namespace pelto::testing::e2e
