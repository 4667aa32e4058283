/*
 * Checks what a launch leads to for different saved states: pets on the stage, the welcome or the
 * picker. Most of the tests write a settings JSON through LaunchFixture, launch, and then compare
 * the session, the controller and the open windows. The later tests drive the visibility shortcut
 * through the fake platform and the pause through the stage's clock, so no real keys or waiting
 * are involved.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/stage/pet_controller.hpp"
#include "tests/app/launch/launch_fixture.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"

namespace pelto::testing {
namespace {

TEST(Launch, OpensTheWindowTheSavedStateCallsFor) {
    struct Case {
        const char* name;
        const char* json;
        bool petsStart;
        // Compared against all four window names below, so a wrong extra window fails as well as a
        // missing one.
        const char* window;  // none when the pets start
    };
    const Case cases[] = {
        {"a clean machine", "", false, "onboarding"},
        {"a saved pack that is gone", R"({"hasOnboarded": true, "packID": "gone", "variantID": "x"})", false,
         "picker"},
        {"not onboarded, with a valid character",
         R"({"hasOnboarded": false, "packID": "realistic-cats", "variantID": "grey"})", false, "onboarding"},
        {"onboarded, with a valid character",
         R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})", true, nullptr},
    };
    for (const auto& c : cases) {
        // A new fixture for each case has its own directory, so nothing saved by one case reaches
        // the next.
        LaunchFixture fixture(c.json);
        fixture.launch();
        EXPECT_EQ(fixture.model->session().hasPet(), c.petsStart) << c.name;
        EXPECT_EQ(fixture.controller() != nullptr, c.petsStart) << c.name;
        for (const char* id : {"onboarding", "picker", "settings", "about"}) {
            // For "picker" only the picker may be open. With a null window the expectation is
            // false for all four names.
            EXPECT_EQ(fixture.isOpen(id), c.window && std::string(c.window) == id) << c.name << ": " << id;
        }
    }
}

// The views of a program whose Qt Quick module cannot be opened.
class MissingViews : public shell::QuickViews {
public:
    QWidget* makePicker(shell::AppModel&, std::function<void()>) override { return nullptr; }
    QWidget* makeOnboarding(shell::AppModel&, std::function<void()>) override { return nullptr; }
};

// The launch must not leave the user with neither a pet nor a window. When the views give no
// widget, it falls back to the first cat that is not a preview, in its first variant.
TEST(Launch, WithoutTheWindowToChooseInTheFirstCatStarts) {
    MissingViews missing;
    // The first JSON would lead to the welcome and the second to the picker, so both null views
    // are met.
    for (const char* json : {"", R"({"hasOnboarded": true, "packID": "gone", "variantID": "x"})"}) {
        LaunchFixture fixture(json, {}, &missing);
        const auto& packs = fixture.model->packs();
        const auto cat = std::find_if(packs.begin(), packs.end(), [](const Pack& pack) {
            return !pack.isPreview() && pack.manifest().species == Species::cat;
        });
        // Must hold before the iterator is dereferenced below.
        ASSERT_NE(cat, packs.end());
        fixture.launch();
        ASSERT_TRUE(fixture.model->session().hasPet()) << json;
        EXPECT_EQ(fixture.model->session().character()->pack.id(), cat->id()) << json;
        EXPECT_EQ(fixture.model->session().character()->variant, cat->manifest().variants.front().id) << json;
        EXPECT_NE(fixture.controller(), nullptr) << json;
    }
}

TEST(Launch, ASavedPreviewOpensThePickerWhichTakesThePendingRestore) {
    const auto previews = stage::testing::shareFolder() / "Previews";
    ASSERT_FALSE(std::filesystem::is_empty(previews));
    // Directory order is unspecified, so whichever preview comes first is taken and its id and
    // variant are read from its manifest instead of being written here.
    const std::string preview = std::filesystem::directory_iterator(previews)->path().filename().string();
    const auto manifest = Pack::load(previews / preview, true).manifest();
    LaunchFixture fixture(R"({"hasOnboarded": true, "packID": ")" + manifest.id + R"(", "variantID": ")" +
                          manifest.variants.front().id + R"("})");
    // The restore is pending from the model's construction on, before launch() runs.
    ASSERT_TRUE(fixture.model->session().restoring());
    fixture.launch();
    EXPECT_FALSE(fixture.model->session().hasPet());
    EXPECT_TRUE(fixture.isOpen("picker"));
    EXPECT_FALSE(fixture.model->session().restoring());  // the picker took it on appearing
}

TEST(Launch, NoScreenLeadsToThePicker) {
    LaunchFixture fixture(R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})");
    // The screens go before the launch. The saved character is valid, so the missing screen alone
    // keeps the pet from starting.
    fixture.stage.desktop().screenList.clear();
    fixture.launch();
    EXPECT_FALSE(fixture.model->session().hasPet());
    EXPECT_TRUE(fixture.isOpen("picker"));
}

class VisibilityShortcutRows : public ::testing::Test {
protected:
    // Simulates letting go of the shortcut, which is the moment the launcher acts on.
    void release() { fixture.stage.platform.fakeShortcuts.release("toggleVisibility"); }

    LaunchFixture fixture{R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})"};
};

// Two releases make a round trip. The status and the controller are both checked, since hiding
// must also stop the controller's activity.
TEST_F(VisibilityShortcutRows, HidesShowingPetsAndShowsHiddenOnes) {
    fixture.launch();
    ASSERT_TRUE(fixture.model->launcher().visibilityShortcut());
    EXPECT_EQ(fixture.model->launcher().visibilityShortcut()->menuHint(), "Ctrl+Alt+Super+H");
    release();
    EXPECT_TRUE(fixture.model->status().isHidden());
    EXPECT_FALSE(probe(*fixture.controller()).isActive());
    release();
    EXPECT_FALSE(fixture.model->status().isHidden());
    EXPECT_TRUE(probe(*fixture.controller()).isActive());
}

// A paused pet is still showing, so a plain toggle would hide it. The shortcut resumes it instead
// and leaves the hidden flag alone.
TEST_F(VisibilityShortcutRows, EndsAPauseInsteadOfHiding) {
    fixture.launch();
    fixture.model->status().togglePause();
    ASSERT_TRUE(fixture.model->status().isPaused());
    release();
    EXPECT_FALSE(fixture.model->status().isPaused());
    EXPECT_FALSE(fixture.model->status().isHidden());
    EXPECT_TRUE(probe(*fixture.controller()).isActive());
}

// A clean machine launches into the welcome, so the shortcut has no controller to act on and the
// hidden flag must stay false.
TEST(LaunchShortcut, DoesNothingBeforeThePetsExist) {
    LaunchFixture fixture;
    fixture.launch();
    fixture.stage.platform.fakeShortcuts.release("toggleVisibility");
    EXPECT_FALSE(fixture.model->status().isHidden());
    EXPECT_FALSE(fixture.controller());
}

TEST(LaunchShortcut, ARefusedGrabShowsNoKeysInTheMenu) {
    LaunchFixture fixture;
    // Set before the launch, so that the grab is already refused when the launcher asks for it.
    // The shortcut object exists all the same, with an empty hint.
    fixture.stage.platform.fakeShortcuts.taken = {"toggleVisibility"};
    fixture.launch();
    EXPECT_EQ(fixture.model->launcher().visibilityShortcut()->menuHint(), "");
}

TEST(TogglePause, WithoutPetsStillCountsAndResumeDoesNothing) {
    LaunchFixture fixture;
    fixture.model->status().togglePause();  // no stage: nothing to pause, nothing breaks
    EXPECT_FALSE(fixture.model->status().isPaused());

    LaunchFixture withPets(R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})");
    withPets.launch();
    withPets.model->status().togglePause();
    EXPECT_TRUE(withPets.model->status().isPaused());
    // Half a second past 3600 seconds, so the hour's pause has run out on the stage's clock.
    withPets.stage.advance(3600.5);
    EXPECT_FALSE(withPets.model->status().isPaused());  // the hour is up
    // The first call pauses again and the second ends that pause early, without the clock moving.
    withPets.model->status().togglePause();
    withPets.model->status().togglePause();  // "Resume"
    EXPECT_FALSE(withPets.model->status().isPaused());
    EXPECT_TRUE(probe(*withPets.controller()).isActive());
}


}  // namespace
}  // namespace pelto::testing
