/*
 * Covers the debug options, passed as a settings overlay beside the saved JSON: opening a window,
 * running the self-test, locking a pose and recording films. Timed effects are observed by
 * advancing the stage's clock to just before and just after the moment they are due. The self-test
 * runs and film recorders are found as child objects of the pet controller, so those tests need a
 * saved character that starts. Where the self-test prints, standard output is captured from before
 * the launch.
 */
#include <gtest/gtest.h>

#include "app/base/build_config.hpp"
#include "app/selftest/film_recorder.hpp"
#include "app/selftest/self_test.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/launch/launch_fixture.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/support/scoped_environment.hpp"

namespace pelto::testing {
namespace {

// The value has to match a window's name exactly, including case: "settings" opens its window,
// while "Settings" opens nothing besides the welcome.
TEST(DebugOpen, OpensExactlyTheNamedWindow) {
    struct Case {
        const char* value;
        const char* window;  // besides onboarding, which a clean machine opens anyway
    };
    // The option opens the picker beside the welcome.
    for (const auto& c : {Case{"settings", "settings"}, Case{"about", "about"}, Case{"picker", "picker"},
                          Case{"Settings", nullptr}, Case{"ABOUT", nullptr}, Case{"window", nullptr}}) {
        LaunchFixture fixture({}, {{"debugOpen", c.value}});
        fixture.launch();
        for (const char* id : {"settings", "about", "picker"}) {
            const auto* window = fixture.window(id);
            // A window that was not opened is null, so the pointer is tested before its
            // visibility.
            EXPECT_EQ(window && window->isVisible(), c.window && std::string(c.window) == id) << c.value << " " << id;
        }
        EXPECT_TRUE(fixture.window("onboarding")->isVisible()) << c.value;
    }
    // An onboarded user has pets instead of the welcome, and the option must open the picker there
    // too.
    LaunchFixture onboarded(R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})",
                            {{"debugOpen", "picker"}});
    onboarded.launch();
    EXPECT_TRUE(onboarded.isOpen("picker"));

    // The user's own way to the picker keeps raising the welcome while it is
    // up: it is where the first pet is chosen.
    LaunchFixture clean;
    clean.launch();
    clean.model->openPicker();
    EXPECT_FALSE(clean.isOpen("picker"));
    EXPECT_TRUE(clean.isOpen("onboarding"));
}

TEST(DebugOpen, MenuClicksTheTrayAfterASecondAndAHalf) {
    LaunchFixture fixture({}, {{"debugOpen", "menu"}});
    int clicks = 0;
    // The callback counts the clicks and is set before the launch, which starts the delay.
    fixture.model->launcher().setStatusItemClick([&] { ++clicks; });
    fixture.launch();
    // 1.4 seconds is short of the delay, and the further 0.2 makes 1.6, just past it. The count of
    // one also shows that the click is not repeated.
    fixture.stage.advance(1.4);
    EXPECT_EQ(clicks, 0);
    fixture.stage.advance(0.2);
    EXPECT_EQ(clicks, 1);
}

// The samples must arrive in the order file, link, text, and the panel must open with them. The
// tray title then counts them.
TEST(DebugOpen, ShelfFillsTheHoldingBoxWithSamplesAfterASecondAndAHalf) {
    LaunchFixture fixture(R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})",
                          {{"debugOpen", "shelf"}});
    fixture.launch();
    ASSERT_TRUE(fixture.controller());
    const holding_box::ShelfController& box = fixture.controller()->shelf();
    // The box is still empty at 1.4 seconds and filled at 1.6, on either side of the delay.
    fixture.stage.advance(1.4);
    EXPECT_TRUE(box.shelf().items.empty());
    fixture.stage.advance(0.2);
    using Item = Shelf::Item;
    std::vector<Item> samples{Item::file(stage::testing::shareFolder().lexically_normal())};
    // A build without a website has no link to offer, so the box holds two samples instead of
    // three. The title below takes its number from this list for the same reason.
    if (!build_config::website.empty()) samples.push_back(Item::link(std::string(build_config::website)));
    samples.push_back(Item::text("Catatan contoh"));
    EXPECT_EQ(box.shelf().items, samples);
    EXPECT_TRUE(box.isPanelVisible());
    EXPECT_EQ(fixture.model->status().holdingBoxTitle(), "Empty Holding Box (" + std::to_string(samples.size()) + ")");

    // Without pets there is no box to fill.
    LaunchFixture onboarding({}, {{"debugOpen", "shelf"}});
    onboarding.launch();
    // Two seconds is past the delay, so the option has had its chance to act without a controller.
    onboarding.stage.advance(2);
    EXPECT_FALSE(onboarding.controller());
}

// The self-test shows other characters beside the main one. The main pack still takes part, but
// with another variant, so ginger as the main character yields grey.
TEST(SelfTestCharacters, OnePerInstalledPackNeverTheMainCharacter) {
    LaunchFixture fixture;
    const auto main = stage::testing::character("realistic-cats", "ginger");
    const auto characters = fixture.model->launcher().selfTestCharacters(main);
    std::vector<std::string> described;
    for (const auto& character : characters) {
        EXPECT_FALSE(character.pack.isPreview());
        EXPECT_FALSE(character.fur);
        described.push_back(character.pack.manifest().id + "/" + character.variant);
    }
    // Every installed pack once: the main pack with its next variant, every
    // other pack with its first.
    std::vector<std::string> expected;
    for (const auto& pack : fixture.model->packs()) {
        // Previews are not installed packs and must not be in the list.
        if (pack.isPreview()) continue;
        const auto& variants = pack.manifest().variants;
        const bool isMain = pack.manifest().id == "realistic-cats";
        expected.push_back(pack.manifest().id + "/" + (isMain ? variants.at(1).id : variants.at(0).id));
    }
    // Order counts as well: the characters follow the order of the model's packs.
    EXPECT_EQ(described, expected);
    // Ties the computed expectation to a known name. Without it, a change in the order of the
    // variants would go unnoticed.
    EXPECT_NE(std::find(described.begin(), described.end(), "realistic-cats/grey"), described.end());
}

// The saved companion must not appear on the stage, because the checks work on a single pet. The
// pose is locked to 0 although no debugPose is given.
TEST(SelfTest, RunsItsChecksOnOneLockedPetWithTheOtherCharactersAndACatFriend) {
    LaunchFixture fixture(R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey",
        "companionPackID": "realistic-cats-tuxedo", "companionVariantID": "classic"})",
                          {{"debugSelfTest", "YES"}});
    ::testing::internal::CaptureStdout();
    fixture.launch();
    auto* controller = fixture.controller();
    ASSERT_TRUE(controller);
    EXPECT_EQ(probe(*controller).lockedPose(), 0);
    EXPECT_EQ(probe(*controller).pets().size(), 1u);

    // The run belongs to the controller's object tree. Exactly one is expected, so front() below
    // is valid.
    const auto runs = controller->findChildren<selftest::SelfTestRun*>();
    ASSERT_EQ(runs.size(), 1);
    std::vector<std::string> characters;
    for (const auto& character : runs.front()->characters()) {
        characters.push_back(character.pack.manifest().id + "/" + character.variant);
    }
    std::vector<std::string> expected;
    // The run must get the list the launcher computes for the saved character, which is grey here.
    for (const auto& character : fixture.model->launcher().selfTestCharacters(stage::testing::character("realistic-cats", "grey"))) {
        expected.push_back(character.pack.manifest().id + "/" + character.variant);
    }
    EXPECT_EQ(characters, expected);
    ASSERT_TRUE(runs.front()->friendCharacter());
    EXPECT_NE(runs.front()->friendCharacter()->pack.manifest().id, "realistic-cats");

    // 0.35 seconds is enough for the first checks to report. Capturing ends after that, since the
    // lines are printed while the clock advances.
    fixture.stage.advance(0.35);
    const std::string output = ::testing::internal::GetCapturedStdout();
    // Cuts the output after its second newline, leaving later checks out of the comparison. With
    // fewer than two newlines, npos + 1 wraps to 0 and an empty string is compared, which fails.
    EXPECT_EQ(output.substr(0, output.find('\n', output.find('\n') + 1) + 1),
              "self-test: ok    window overlay menutupi layar: (0.0, 0.0, 1280.0, 800.0) vs (0.0, 0.0, 1280.0, 800.0)\n"
              "self-test: ok    pet tampil\n");
}

TEST(SelfTest, APetThatCannotBeSeenFails) {
    LaunchFixture fixture(R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})",
                          {{"debugSelfTest", "1"}});
    ::testing::internal::CaptureStdout();
    fixture.launch();
    // Hidden after the launch but before the clock moves, so the pet is already invisible when the
    // check runs.
    fixture.controller()->setHiddenByUser(true);
    fixture.stage.advance(0.35);
    const std::string output = ::testing::internal::GetCapturedStdout();
    // The leading newline requires the failure to begin a line of its own, after at least one
    // earlier line.
    EXPECT_NE(output.find("\nself-test: GAGAL pet tampil\n"), std::string::npos) << output;
}

// The friend is picked by order from the given characters: the first cat whose pack differs from
// the main one's. For ginger with grey, snow and seal, grey shares the pack and is skipped, so
// snow is chosen.
TEST(SelfTestFriend, IsTheFirstCatOfAnotherPackAndNoneForADog) {
    using stage::testing::character;
    const auto ginger = character("realistic-cats", "ginger");
    const auto grey = character("realistic-cats", "grey");
    const auto golden = character("realistic-dogs", "golden");
    const auto snow = character("pixel-cats", "snow");
    const auto seal = character("realistic-cats-siamese", "seal");
    struct Case {
        const char* name;
        shell::AppModel::Character main;
        std::vector<shell::AppModel::Character> characters;
        // Empty when no friend may be found.
        std::optional<std::string> friendPack;
    };
    const Case cases[] = {
        {"another pack's cat, after the main pack's own variant", ginger, {grey, snow, seal}, "pixel-cats"},
        {"a dog is passed over", ginger, {grey, golden, seal}, "realistic-cats-siamese"},
        {"only a dog beside the main pack", ginger, {grey, golden}, std::nullopt},
        {"a dog has no friend", golden, {ginger, snow}, std::nullopt},
        {"nobody else", ginger, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto chosen = shell::Launcher::selfTestFriend(c.main, c.characters);
        // Only the pack's id is compared. The result is turned into an optional so that "no
        // friend" compares equal to an empty expectation.
        EXPECT_EQ(chosen ? std::optional(chosen->pack.manifest().id) : std::nullopt, c.friendPack) << c.name;
    }
}

// Pose 0 is a real choice and must not be taken for a missing option, so "0" locks while an absent
// option leaves the pose free.
TEST(DebugPose, LocksOnlyWhenGivenOutsideTheSelfTest) {
    const std::string saved = R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})";
    LaunchFixture absent(saved);
    absent.launch();
    EXPECT_EQ(probe(*absent.controller()).lockedPose(), std::nullopt);
    LaunchFixture zero(saved, {{"debugPose", "0"}});
    zero.launch();
    EXPECT_EQ(probe(*zero.controller()).lockedPose(), 0);
}

// A film is named after its option's prefix and value, so debugDuet with "chase" gives
// "duet-chase". Wrong case, spaces around the word, an empty value and unknown words start
// nothing. The saved companion is there for the duets.
TEST(DebugFilms, EachOptionNamingACaseExactlyStartsItsFilm) {
    const std::string pair = R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "ginger",
        "companionPackID": "realistic-cats-tuxedo", "companionVariantID": "classic"})";
    struct Case {
        SettingsStore::Overlay options;
        // In the order the recorders are found on the controller: duet, command, toy.
        std::vector<std::string> films;
    };
    const Case cases[] = {
        {{{"debugDuet", "chase"}}, {"duet-chase"}},
        {{{"debugCommand", "rollOver"}}, {"command-rollOver"}},
        {{{"debugToy", "balloon"}}, {"toy-balloon"}},
        {{{"debugDuet", "greet"}, {"debugCommand", "sit"}, {"debugToy", "box"}},
         {"duet-greet", "command-sit", "toy-box"}},
        {{{"debugDuet", "Chase"}, {"debugCommand", "rollover"}, {"debugToy", "BALLOON"}}, {}},
        {{{"debugDuet", "dance"}, {"debugCommand", " sit"}, {"debugToy", "ball"}}, {}},
        {{{"debugCommand", ""}, {"debugToy", "box "}}, {}},
        {{{"debugToy", "catnip"}, {"debugSelfTest", "YES"}}, {"toy-catnip"}},
    };
    for (const Case& c : cases) {
        LaunchFixture fixture(pair, c.options);
        SCOPED_TRACE(c.films.empty() ? "none" : c.films.front());
        ScopedEnvironment environment;
        // Set before the launch, so that whatever uses the runtime directory lands in the
        // fixture's temporary one.
        environment.set("XDG_RUNTIME_DIR", fixture.dir.path().string());
        ::testing::internal::CaptureStdout();
        // The output is captured only to keep it out of the test log, as one case also turns on
        // the self-test.
        fixture.launch();
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(fixture.controller());
        std::vector<std::string> started;
        for (const auto* film : fixture.controller()->findChildren<selftest::FilmRecorder*>()) {
            started.push_back(film->name());
        }
        EXPECT_EQ(started, c.films);
    }
}

}  // namespace
}  // namespace pelto::testing
