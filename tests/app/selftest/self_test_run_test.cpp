/*
 * Plays a SelfTestRun against a fixture stage in virtual time and checks the text it writes and
 * the verdict it gives. The fixture prepares a controller, start() ties the run's two callbacks to
 * the vectors lines and ends, and runToEnd() advances the stage until a verdict is in; the tests
 * then read those vectors. Which checks the run makes depends on the characters, the friend and
 * the screens it is given, so each test looks for the lines its own setup should bring out and for
 * those it should leave out.
 */
#include <gtest/gtest.h>

#include <algorithm>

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

    // Both callbacks are set before run->start(), so a line or verdict given during the start
    // itself would be recorded too. The first test relies on this when it expects no line right
    // after the call.
    SelfTestRun& start(std::vector<stage::PetCharacter> characters = {},
                       std::optional<stage::PetCharacter> friendCharacter = std::nullopt) {
        auto* run = new SelfTestRun(*controller, std::move(characters), std::move(friendCharacter));
        run->write = [this](const std::string& line) { lines.push_back(line); };
        run->onEnd = [this](bool passed) { ends.push_back(passed); };
        run->start();
        return *run;
    }

    // Virtual time until the run ends, at most ten minutes of it.
    void runToEnd() {
        // Twenty steps of 0.05 make one second, so 20 * 600 steps are 600 seconds. The loop leaves
        // at the first verdict; at the limit it just returns, and ends stays empty, which fails
        // the tests that expect {true}.
        for (int step = 0; step < 20 * 600 && ends.empty(); ++step) stage.advance(0.05);
    }

    // Declared before the controller because members are destroyed in reverse order: the
    // controller goes first, while the stage that made it still exists.
    StageFixture stage;
    std::unique_ptr<stage::PetController> controller;
    std::vector<std::string> lines;
    // A list instead of one flag, so that comparing with {true} checks at once that a verdict
    // came, that it came once and that it was a pass.
    std::vector<bool> ends;
};

void expectNoFailure(const std::vector<std::string>& lines) {
    // With 0 as its start position, rfind can match only at the beginning of the line. The marker
    // further along in a line does not count as a failure.
    for (const auto& line : lines) EXPECT_EQ(line.rfind("self-test: GAGAL", 0), std::string::npos) << line;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(SelfTestRunTest, AllChecksPassInOrderAndTheRunEndsWithItsVerdict) {
    start();
    EXPECT_TRUE(lines.empty()) << "the first pause comes before any check";
    runToEnd();
    // Stops the test here when fewer lines were written, since begin() + 22 would then lie past
    // the end.
    ASSERT_GE(lines.size(), 22u);
    // In the floor line each stretch is 48 points shorter at both ends than its surface, half of
    // the 96 points the size step reports: the dock from 140 to 1140 gives 188 to 1092, and the
    // screen to its left, 0 to 140, gives 48 to 92.
    const std::vector<std::string> pointer(lines.begin(), lines.begin() + 22);
    // The fixture's screen has a dock from x 140 to 1140, 40 points high; the
    // pet starts in the middle, on the dock.
    EXPECT_EQ(pointer, (std::vector<std::string>{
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
    // Then play, the desktop and the size step; without characters or a
    // friend the run ends there, and without any failure.
    expectNoFailure(lines);
    EXPECT_EQ(lines[22], "self-test: ok    elusan berhenti: kembali ke idle");
    EXPECT_TRUE(contains(lines, "self-test: ok    main laser: titik merah muncul"));
    EXPECT_TRUE(contains(lines, "self-test: ok    selesai stretch kembali ke idle"));
    // x = 1232 is the right end of the last stretch in the floor line above, 1188 to 1232.
    EXPECT_TRUE(contains(lines, "self-test: ok    kardus titipan muncul di ujung kanan lantai (x = 1232, y = -4)"));
    EXPECT_EQ(lines.back(), "self-test: ok    ukuran +1 memperbesar sprite (96 \u2192 120 pt)");
    // The exact total also catches a check that was added, dropped or repeated among the lines not
    // compared one by one.
    EXPECT_EQ(lines.size(), 60u);
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(SelfTestRunTest, ARunWhosePetsGoAwayStopsWhereItWaits) {
    start();
    // Into the wait for the reaction to end.
    stage.advance(0.5);
    // Shows that the run is past its first pause. Otherwise the comparison below could hold with
    // zero lines before and after.
    ASSERT_FALSE(lines.empty());
    const auto printed = lines.size();
    // Destroys the controller the run was started on while the run is still waiting. The ten
    // seconds that follow give a pending step ample time to show itself by a line or a verdict;
    // neither may come, not even a failed verdict.
    controller.reset();
    stage.advance(10);
    EXPECT_EQ(lines.size(), printed);
    EXPECT_TRUE(ends.empty());
}

TEST_F(SelfTestRunTest, TheWholeRunWithAFriendAndASecondMonitor) {
    stage.addRightScreen();
    // SetUp has already refreshed the controller with a single screen, so it is refreshed again
    // now that the second one is there.
    controller->refresh();
    start({character("realistic-cats", "grey"), character("realistic-dogs", "golden")},
          character("pixel-cats", "orange"));
    runToEnd();
    expectNoFailure(lines);
    EXPECT_TRUE(contains(lines, "self-test: ok    ganti ke realistic-dogs/golden"));
    EXPECT_TRUE(contains(lines, "self-test: ok    teman datang: dua pet di satu panggung (pixel-cats)"));
    EXPECT_TRUE(contains(lines, "self-test: ok    klik pada teman hanya membuat teman bereaksi"));
    EXPECT_TRUE(contains(lines, "self-test: ok    berjalan ke monitor kanan: window ikut pindah"));
    EXPECT_EQ(lines.back(), "self-test: ok    teman dilepas: kembali satu pet");
    EXPECT_EQ(ends, std::vector<bool>{true});
    // The friend met the character the run began with, not the last of the list.
    EXPECT_EQ(probe(*controller).pets().front()->character().pack.manifest().id, "realistic-cats");
    // The variant is needed as well as the pack: the first character of the list is also from
    // realistic-cats, but grey, so the id alone would not tell it from the starting cat.
    EXPECT_EQ(probe(*controller).pets().front()->character().variant, "ginger");
}

TEST_F(SelfTestRunTest, ADogFetchesHasNoPianoAndEndsAfterItsCharacters) {
    // Replaces the cat's controller from SetUp. The idle state, the pose lock and the skipped
    // transitions belonged to that one, so they are applied again to the new one.
    controller = stage.make({character("realistic-dogs", "golden")});
    controller->applyDebugState("idle");
    controller->lockPose(0);
    controller->skipTransitions();
    controller->refresh();
    start({character("realistic-cats", "ginger")}, std::nullopt);
    runToEnd();
    expectNoFailure(lines);
    EXPECT_TRUE(contains(lines, "self-test: ok    elus: pet memakai pose dielusnya (petted)"));
    EXPECT_TRUE(contains(lines, "self-test: ok    anjing membawa bola"));
    // The cat's run above must write exactly this laser line, so its absence here means the check
    // was left out for the dog, not that its wording changed.
    EXPECT_FALSE(contains(lines, "self-test: ok    main laser: titik merah muncul"));
    EXPECT_FALSE(contains(lines, "self-test: ok    piano mainan muncul di depan pet"));
    EXPECT_EQ(lines.back(), "self-test: ok    window tetap sesuai status setelah ganti karakter");
    EXPECT_EQ(ends, std::vector<bool>{true});
}

}  // namespace
}  // namespace pelto::selftest
