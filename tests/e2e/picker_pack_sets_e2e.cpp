#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"
#include "tests/support/temp_dir.hpp"

// The "Choose a Character" window with heavy pack sets in the user's folder:
// it comes up, its cards show their poses, and the program's memory stays
// bounded however much the packs hold.
namespace pelto::testing::e2e {
namespace {

struct PackSet {
    const char* name;
    const char* description;
    // Whether the set has cards enough to scroll through.
    bool scrolls;
};

// The peak resident memory allowed while the picker shows a set. The address
// sanitizer's shadow memory and quarantine keep freed blocks and add about two
// bytes in eight to every live one, so a sanitized build gets a wider bound.
// The previews decode and free many large frames: with the default quarantine
// of 256 MiB the freed blocks alone took the program from about 360 MiB to
// about 990 MiB, so the program runs with a smaller one and its peak stays a
// measure of what it holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakCapMiB = 900;
constexpr const char* kQuarantineOption = "quarantine_size_mb=64";
#else
constexpr long kPeakCapMiB = 300;
#endif

// The process's peak resident set (VmHWM) in MiB; -1 when it cannot be read.
long peakResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    }
    return -1;
}

std::string pickerWindow() {
    const std::string ids = capture("xdotool search --onlyvisible --name '^Choose a Character$' 2>/dev/null");
    return ids.substr(0, ids.find('\n'));
}

// The sets paint every sitting frame as a magenta block: a card shows magenta
// once its poses are decoded and drawn.
bool showsMagenta(const QRect& area, const std::string& name) {
    const QImage shot = screenshot(name);
    int magenta = 0;
    for (int y = std::max(0, area.top()); y <= std::min(shot.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(shot.width() - 1, area.right()); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) > 200) ++magenta;
        }
    }
    return magenta > 100;
}

class PickerPackSets : public ::testing::TestWithParam<PackSet> {
protected:
    void SetUp() override {
        std::filesystem::create_directories(config.path() / "pelto");
        std::ofstream(config.path() / "pelto/settings.json")
            << R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})";
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ASAN_OPTIONS"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? value : "");
        }
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        std::string asan = saved.back().second;
        if (!asan.empty()) asan += ':';
        ::setenv("ASAN_OPTIONS", (asan + kQuarantineOption).c_str(), 1);
#endif
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    }

    TempDir config;
    TempDir data;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_P(PickerPackSets, ThePickerComesUpShowsItsCardsAndStaysWithinItsMemory) {
    const PackSet set = GetParam();
    ASSERT_EQ(run({binPath("pelto-test-pack-sets"), set.name, (data.path() / "pelto/Packs").string()}), 0)
        << "the fixture could not write " << set.description;

    QElapsedTimer clock;
    clock.start();
    Process program({binPath("pelto"), "-debugOpen", "picker"});
    ASSERT_TRUE(waitUntil([] { return !pickerWindow().empty(); }, {}, startupDeadline()))
        << "no picker with " << set.description;
    std::cout << "picker mapped " << clock.elapsed() << " ms after the start with " << set.description << "\n";
    const QRect box = windowGeometry(pickerWindow());
    ASSERT_TRUE(waitUntil([&] { return showsMagenta(box, std::string("pack-set-") + set.name); }, {}, startupDeadline()))
        << "no card shows its poses with " << set.description;

    // Further cards come into view and read theirs, within the same budget.
    if (set.scrolls) {
        run({"xdotool", "mousemove", std::to_string(box.left() + 200), std::to_string(box.top() + 300)});
        for (int i = 0; i < 8; ++i) run({"xdotool", "click", "5"});
        EXPECT_TRUE(waitUntil([&] { return showsMagenta(box, std::string("pack-set-scrolled-") + set.name); }, {},
                              startupDeadline()))
            << "no card shows its poses after scrolling";
    }

    const long peak = peakResidentMiB(program.pid());
    std::cout << "peak resident " << peak << " MiB with " << set.description << "\n";
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kPeakCapMiB) << "with " << set.description;
    EXPECT_FALSE(program.exitStatus()) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(Sets, PickerPackSets,
                         ::testing::Values(PackSet{"giant", "one pack of 8192 x 8192 frames", false},
                                           PackSet{"variants", "8 packs of 64 variants", true},
                                           PackSet{"packs", "1000 packs", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelto::testing::e2e
