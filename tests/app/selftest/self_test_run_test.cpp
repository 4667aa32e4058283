#include <gtest/gtest.h>

#include "app/selftest/self_test.hpp"
#include "tests/app/stage/stage_fixture.hpp"

namespace pelto::selftest {
namespace {

using stage::testing::character;
using stage::testing::StageFixture;

// A ginger cat set up as the application sets up a self-test: locked into
// plain idle, pose 0, no transitions.
class SelfTestRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller = stage.make();
        controller->applyDebugState("idle");
        controller->lockPose(0);
        controller->skipTransitions();
        controller->refresh();
    }

    SelfTestRun& start() {
        auto* run = new SelfTestRun(*controller, {}, std::nullopt);
        run->write = [this](const std::string& line) { lines.push_back(line); };
        run->onEnd = [this](bool passed) { ends.push_back(passed); };
        run->start();
        return *run;
    }

    // Virtual time until the run ends, at most ten minutes of it.
    void runToEnd() {
        for (int step = 0; step < 20 * 600 && ends.empty(); ++step) stage.advance(0.05);
    }

    StageFixture stage;
    std::unique_ptr<stage::PetController> controller;
    std::vector<std::string> lines;
    std::vector<bool> ends;
};

TEST_F(SelfTestRunTest, ThePointerChecksPassInOrderAndTheRunEndsWithItsVerdict) {
    start();
    EXPECT_TRUE(lines.empty()) << "the first pause comes before any check";
    runToEnd();
    // The fixture's screen has a dock from x 140 to 1140, 40 points high; the
    // pet starts in the middle, on the dock.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "self-test: ok    window overlay menutupi layar: (0.0, 0.0, 1280.0, 800.0) vs (0.0, 0.0, 1280.0, 800.0)",
                         "self-test: ok    pet tampil",
                         "self-test: ok    pet berdiri di lantai (y = 40.0)",
                         "self-test: info  user diam 0 detik; tepi window yang bisa dipijak: tidak ada; app fullscreen di "
                         "depan: false",
                         "self-test: info  lantai: y 0 x 48\u202692 | y 40 x 188\u20261092 | y 0 x 1188\u20261232",
                         "self-test: ok    suara reaksi bisa dimuat (react.wav)",
                         "self-test: ok    cursor di atas piksel pet: panel menerima klik",
                         "self-test: ok    cursor di piksel transparan di sela pet: klik diteruskan",
                         "self-test: ok    cursor jauh dari pet: klik diteruskan",
                         "self-test: ok    klik di sela pet saat state panel basi: diabaikan",
                         "self-test: ok    klik pada pet memicu react",
                         "self-test: ok    klik lagi saat bereaksi memutar ulang animasinya",
                         "self-test: ok    selesai react kembali ke idle",
                         "self-test: ok    gerakan kecil belum dianggap drag",
                         "self-test: ok    gerakan besar memulai drag",
                         "self-test: ok    pet mengikuti cursor saat di-drag",
                         "self-test: ok    panel tetap menerima event selama tombol ditekan",
                         "self-test: ok    dilepas: jatuh sampai mendarat",
                         "self-test: ok    dilempar: melayang lalu mendarat",
                         "self-test: ok    mendarat lebih jauh di arah lemparan",
                         "self-test: ok    elus: hati muncul",
                         "self-test: ok    elus: pet memakai pose dielusnya (petted)",
                     }));
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(SelfTestRunTest, ARunWhosePetsGoAwayStopsWhereItWaits) {
    start();
    // Into the wait for the reaction to end.
    stage.advance(0.5);
    ASSERT_FALSE(lines.empty());
    const auto printed = lines.size();
    controller.reset();
    stage.advance(10);
    EXPECT_EQ(lines.size(), printed);
    EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace pelto::selftest
