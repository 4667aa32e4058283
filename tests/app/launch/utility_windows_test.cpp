/*
 * Tests the settings, about, picker and onboarding windows: how they are created, reused, closed,
 * sized and placed, and how the welcome leads to a first pet. Windows are opened through the model
 * and looked up by name in the fixture, where null means not created so far. Many tests skip
 * launch(), since the model can open windows without it. The last tests cover the preferences
 * behind the menu: the display, the size label and starting at login.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include <fstream>

#include "app/base/log.hpp"
#include "app/onboarding/choose_step.hpp"
#include "app/onboarding/meet_step.hpp"
#include "app/onboarding/onboarding_window.hpp"
#include "tests/app/launch/launch_fixture.hpp"
#include "tests/app/shell/event_wait.hpp"

namespace pelto::testing {
namespace {

// The window object outlives closing while its content does not. Opening a visible window keeps
// the content, and opening a closed one builds it anew.
TEST(UtilityWindows, OneWindowPerIdRebuiltAfterClosing) {
    LaunchFixture fixture;
    auto& model = *fixture.model;
    model.openSettings();
    auto* first = fixture.window("settings");
    ASSERT_TRUE(first && first->isVisible());
    QWidget* firstContent = first->content();
    model.openSettings();
    EXPECT_EQ(fixture.window("settings"), first);
    EXPECT_EQ(first->content(), firstContent);  // raised, not rebuilt
    EXPECT_EQ(first->windowTitle(), "Settings");
    EXPECT_EQ(first->focusWidget(), first);  // no field takes the first key
    EXPECT_FALSE(first->isFrameless());

    model.closePicker();  // a window never opened stays unopened
    EXPECT_EQ(fixture.window("picker"), nullptr);
    model.closeWindow(shell::UtilityWindowID::settings);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(fixture.window("settings"), first);  // kept, closed
    // The content is deleted through a posted event. No event loop is running here, so the
    // deletion is delivered by hand; otherwise the old content would still be there.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first->content(), nullptr);  // its content is gone

    model.openSettings();
    // Only the presence of content is checked, as a new widget may get the address of the old one.
    EXPECT_NE(fixture.window("settings")->content(), nullptr);
    EXPECT_TRUE(fixture.window("settings")->isVisible());
}

TEST(UtilityWindows, TitlesAndFrames) {
    LaunchFixture fixture;
    auto& model = *fixture.model;
    model.openAbout();
    model.openPicker();
    model.openOnboarding();
    EXPECT_EQ(fixture.window("about")->windowTitle(), "About Pelto");
    EXPECT_FALSE(fixture.window("about")->isFrameless());
    EXPECT_EQ(fixture.window("picker")->windowTitle(), "Choose a Character");
    EXPECT_TRUE(fixture.window("picker")->isFrameless());
    EXPECT_EQ(fixture.window("onboarding")->windowTitle(), "Welcome to Pelto");
    EXPECT_TRUE(fixture.window("onboarding")->isFrameless());
    // No minimising, no resizing: the size is fixed to the content.
    const auto* about = fixture.window("about");
    // Equal minimum and maximum sizes are how Qt expresses a fixed size.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(UtilityWindows, AMinimisedWindowComesBackWhenOpenedAgain) {
    LaunchFixture fixture;
    auto& model = *fixture.model;
    model.openSettings();
    auto* window = fixture.window("settings");
    // Minimising leaves the window open, so opening it again has to restore it and not just raise
    // it.
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    model.openSettings();
    EXPECT_EQ(fixture.window("settings"), window);  // the same window, not a second one
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

// The pointer picks the screen and the window must fit that screen's free area. Screen rectangles
// have y pointing up and window rectangles have y pointing down, so on the 800-high screen a free
// area from 40 with height 460 starts at 800 - (40 + 460) = 300.
TEST(UtilityWindows, EveryWindowStaysInTheFreeAreaOfTheScreenUnderThePointer) {
    LaunchFixture fixture;
    auto& model = *fixture.model;
    auto& desktop = fixture.stage.desktop();
    fixture.stage.addRightScreen();
    struct Case {
        const char* name;
        Point pointer;        // global space, y up
        Rect leftVisible;     // the left screen less its dock
        QRect area;           // where the windows must stay, y down
    };
    const Case cases[] = {
        // The dock at the bottom of the left screen is no place for a window.
        {"left, over the dock", Point{600, 20}, Rect{0, 40, 1280, 760}, QRect(0, 0, 1280, 760)},
        {"right, no dock", Point{1900, 400}, Rect{0, 40, 1280, 760}, QRect(1280, 0, 1280, 800)},
        // A short screen: About is taller than what is left of it.
        {"a short left screen", Point{600, 400}, Rect{0, 40, 1280, 460}, QRect(0, 300, 1280, 460)},
    };
    for (const Case& c : cases) {
        desktop.pointer = c.pointer;
        // Only the left screen has a dock. In the second case the pointer is on the right screen,
        // so this frame must have no influence.
        desktop.screenList.front().visibleFrame = c.leftVisible;
        EXPECT_EQ(model.launcher().freeAreaUnderPointer(), c.area) << c.name;
        for (const char* id : {"about", "settings"}) {
            // Closes the window left by the previous case, so that the next call opens it again
            // and places it by the new pointer and area.
            model.closeWindow(*shell::utilityWindowNamed(id));
            if (std::string(id) == "about") model.openAbout(); else model.openSettings();
            const auto* window = fixture.window(id);
            // The frame geometry includes the title bar, which must also stay inside the area.
            EXPECT_TRUE(c.area.contains(window->frameGeometry())) << c.name << ": " << id;
            // What does not fit scrolls.
            const auto* content = window->content();
            // Applies only where the content wants more height than the screen has free. The
            // window must then be lower than its content wishes.
            if (content->sizeHint().height() > c.area.height()) {
                EXPECT_LT(window->height(), content->sizeHint().height()) << c.name << ": " << id;
            }
        }
    }
}

// Onboarding on a screen too short for it: the frameless window fits the free
// area, and its content takes the window's size to scroll inside it, not to
// be cut.
TEST(UtilityWindows, TheFramelessWindowFitsAShortScreenWithItsContent) {
    LaunchFixture fixture;
    auto& model = *fixture.model;
    auto& desktop = fixture.stage.desktop();
    desktop.pointer = Point{600, 400};
    // 496 is less than the 600 the onboarding wants. Measured from the top, the area starts at 800
    // - (40 + 496) = 264.
    desktop.screenList.front().visibleFrame = Rect{0, 40, 1280, 496};
    const QRect area(0, 264, 1280, 496);
    ASSERT_EQ(model.launcher().freeAreaUnderPointer(), area);
    model.openOnboarding();
    const auto* window = fixture.window("onboarding");
    ASSERT_TRUE(window && window->content());
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    // Being frameless, the window can use the full 496 with no title bar to subtract.
    EXPECT_EQ(window->height(), 496);
    // The wish for 600 is unchanged, so the content really is squeezed and the equal sizes below
    // mean something.
    EXPECT_EQ(window->content()->sizeHint().height(), 600);
    EXPECT_EQ(window->content()->size(), window->size());
}

// The content gets the height it wants, up to the free height less the title bar. With 760 free
// and a bar of 30 the limit is 730: 500 stays 500, 900 becomes 730, and 730 just fits. Without a
// bar, 900 becomes 760.
TEST(UtilityWindows, TheHeightStopsAtTheScreensFreeAreaBelowTheTitleBar) {
    struct Case {
        int wanted, available, titleBar, expected;
    };
    for (const auto& c : {Case{500, 760, 30, 500}, Case{900, 760, 30, 730}, Case{730, 760, 30, 730},
                          Case{900, 760, 0, 760}}) {
        EXPECT_EQ(shell::UtilityWindow::cappedHeight(c.wanted, c.available, c.titleBar), c.expected) << c.wanted;
    }
}

// Returns null when the window was not opened, has lost its content or shows something else, so
// callers assert on the result.
onboarding::OnboardingWindow* onboardingOf(const LaunchFixture& fixture) {
    auto* window = fixture.window("onboarding");
    return window ? qobject_cast<onboarding::OnboardingWindow*>(window->content()) : nullptr;
}

TEST(UtilityWindows, OnboardingOpensAtTheNamedStepAndQuotesTheHidingKeys) {
    LaunchFixture fixture({}, {{"debugOnboardingStep", "meet"}});
    fixture.launch();
    auto* onboarding = onboardingOf(fixture);
    ASSERT_TRUE(onboarding);
    EXPECT_EQ(onboarding->view().step(), choice::OnboardingStep::meet);
    const auto* meet = qobject_cast<onboarding::MeetStep*>(onboarding->view().currentStep());
    ASSERT_TRUE(meet);
    // The last tip quotes the shortcut as it was granted at launch.
    EXPECT_EQ(meet->tips().back().title, "Ctrl+Alt+Super+H");
    // The bundled packs call for the wide window, content and window alike.
    EXPECT_EQ(onboarding->size(), QSize(924, 600));
    EXPECT_EQ(fixture.window("onboarding")->size(), QSize(924, 600));
    EXPECT_FALSE(fixture.model->session().hasPet());

    // Any other word, or none, opens the welcome.
    for (const std::optional<std::string>& word : {std::optional<std::string>("Meet"), std::optional<std::string>(""),
                                                  std::optional<std::string>()}) {
        SettingsStore::Overlay overlay;
        // An absent word leaves the key out altogether, which is a different case from a key with
        // an empty value.
        if (word) overlay["debugOnboardingStep"] = *word;
        LaunchFixture other({}, overlay);
        other.launch();
        ASSERT_TRUE(onboardingOf(other));
        EXPECT_EQ(onboardingOf(other)->view().step(), choice::OnboardingStep::welcome) << word.value_or("none");
    }
}

// Walks the whole first run: welcome, choosing a preview, its download, meeting the pet, and
// closing. The steps depend on one another, so the test stops at the first view that is missing.
TEST(UtilityWindows, TheWelcomeTakesTheFirstPetThroughItsDownloadAndDoneClosesIt) {
    LaunchFixture fixture;
    fixture.launch();
    auto* window = fixture.window("onboarding");
    auto* onboarding = onboardingOf(fixture);
    ASSERT_TRUE(window && window->isVisible() && onboarding);
    auto& view = onboarding->view();
    // True means the view made use of the key press.
    EXPECT_TRUE(view.pressReturn());  // Get Started
    auto* choose = qobject_cast<onboarding::ChooseStep*>(view.currentStep());
    ASSERT_TRUE(choose);
    std::string preview;
    for (const auto& choice : choose->choices()) {
        // Keeps the last preview in the list. If there is none the string stays empty and the
        // assertion below fails.
        if (choice.pack.isPreview()) preview = choice.id();
    }
    // A choice's id begins with the pack's id and a slash. rfind from position 0 can only match at
    // the start, so this is a prefix test.
    ASSERT_EQ(preview.rfind("realistic-cats-bengal/", 0), 0u) << preview;
    choose->select(QString::fromStdString(preview));
    EXPECT_TRUE(view.pressReturn());  // Continue opens the download card
    ASSERT_TRUE(choose->downloadCard());
    // Called directly to set the card going, in place of its being shown on a screen.
    choose->downloadCard()->appear();
    // Once installed, the pet starts without another press.
    ASSERT_TRUE(runEventsUntil([&] {
        // The stage's clock moves a tenth of a second on each check while real events are handled
        // in between, so both kinds of progress can happen.
        fixture.stage.advance(0.1);
        return view.step() == choice::OnboardingStep::meet;
    }));
    // Read back from disk, which shows that the choice was saved and not only held in memory.
    EXPECT_EQ(fixture.stored()["hasOnboarded"], true);
    EXPECT_EQ(fixture.stored()["packID"], "realistic-cats-bengal");
    EXPECT_TRUE(fixture.model->session().hasPet());

    EXPECT_TRUE(view.pressReturn());  // Done
    // Closing is awaited through events, as the window need not be gone when the key press
    // returns.
    ASSERT_TRUE(runEventsUntil([&] { return !window->isVisible(); }));
    EXPECT_TRUE(fixture.model->session().hasPet());
}

TEST(UtilityWindows, ChangeCharacterWhileWelcomingRaisesTheWelcome) {
    LaunchFixture fixture;
    fixture.launch();
    ASSERT_TRUE(fixture.window("onboarding")->isVisible());
    fixture.model->openPicker();
    // Null means that the picker was not even created, which is stricter than being closed.
    EXPECT_EQ(fixture.window("picker"), nullptr);
    EXPECT_TRUE(fixture.window("onboarding")->isVisible());
}

// The two screens have the ids 11 and 12, and the pet starts on 11. Moving to 11 or to the unknown
// 99 must neither move it nor write a setting.
TEST(MenuOperations, ChoosingTheSameOrAnUnknownDisplayDoesNothing) {
    LaunchFixture fixture(R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})");
    fixture.stage.addRightScreen();
    fixture.launch();
    ASSERT_EQ(fixture.model->status().screenID(), 11u);
    const auto displays = fixture.model->preferences().displays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[1].id, 12u);
    EXPECT_EQ(displays[1].name, "RIGHT");

    fixture.model->preferences().moveToScreen(11);
    fixture.model->preferences().moveToScreen(99);
    // The saved JSON had no screenID, so finding one would mean that a refused move was stored.
    EXPECT_FALSE(fixture.stored().contains("screenID"));
    EXPECT_EQ(probe(*fixture.controller()).screenID(), 11u);

    // A valid move shows that the checks above did not pass merely because moving has no effect.
    fixture.model->preferences().moveToScreen(12);
    EXPECT_EQ(fixture.stored().at("screenID"), 12);
    EXPECT_EQ(fixture.model->status().screenID(), 12u);
}

// A smooth pack labels its size in percent and a pixel pack as a multiple. With no character there
// is no label. None of the fixtures is launched, so the label comes from the saved settings alone.
TEST(MenuOperations, SizeLabelFollowsThePackAndTheStep) {
    LaunchFixture smooth(R"({"packID": "realistic-cats", "variantID": "grey", "sizeStep": 1})");
    // A locale may put a space before the percent sign, so the plain, narrow no-break and no-break
    // spaces are removed before comparing.
    EXPECT_EQ(smooth.model->preferences().sizeLabel().remove(QChar(' ')).remove(QChar(0x202F)).remove(QChar(0xA0)), "125%");
    LaunchFixture none;
    EXPECT_EQ(none.model->preferences().sizeLabel(), "");
    // A stored step as large as 99 must still give a usable label, ten times here.
    LaunchFixture pixel(R"({"packID": "pixel-cats", "variantID": "orange", "sizeStep": 99})");
    ASSERT_TRUE(pixel.model->session().character());
    EXPECT_EQ(pixel.model->preferences().sizeLabel(), QString("10") + QChar(0x00D7));
}

TEST(MenuOperations, AnUnwritableAutostartFolderLeavesLoginOffAndLogs) {
    LaunchFixture fixture;
    std::filesystem::create_directories(fixture.dir / "locked");
    fixture.model->launcher().setLoginItem(shell::LaunchAtLogin(fixture.dir / "locked/file/org.pelto.Pelto.desktop", "/bin/pelto"));
    // A plain file now sits where the autostart folder would have to be. This blocks creating the
    // folder whatever the user's permissions are, so the test also holds when run as root.
    std::ofstream(fixture.dir / "locked/file") << "a file where the folder should be";
    // Capturing starts right before the call, so the single expected line can only come from it.
    LogCapture log;
    fixture.model->preferences().setLaunchAtLogin(true);
    EXPECT_FALSE(fixture.model->preferences().launchesAtLogin());
    ASSERT_EQ(log.lines().size(), 1u);
    // Only the beginning is compared, leaving the reason after the colon free to vary.
    EXPECT_EQ(log.lines()[0].rfind("Launch at login gagal diubah: ", 0), 0u);

    // The counterpart with the fixture's own path, whose folder does not exist yet either:
    // switching on works, and switching off undoes it.
    LaunchFixture working;
    working.model->preferences().setLaunchAtLogin(true);
    EXPECT_TRUE(working.model->preferences().launchesAtLogin());
    working.model->preferences().setLaunchAtLogin(false);
    EXPECT_FALSE(working.model->preferences().launchesAtLogin());
}

}  // namespace
}  // namespace pelto::testing
