/*
 * Drives a real SettingsView through its child widgets, looked up by object name, and checks both
 * directions of its link to the model: input must reach the setters, and changed model values must
 * appear in the widgets. The fake model announces no changes, so a test that alters a displayed
 * value calls refresh() or builds a new view before it looks. Launch at login goes through to a
 * real file, while the other settings stay in plain fields. The closing table test converts
 * between Qt key sequences and KeyCombination without a view.
 */
#include <fstream>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include "app/base/log.hpp"
#include "app/shell/kept_name.hpp"
#include "app/shell/launch_at_login.hpp"
#include "app/shell/settings_view.hpp"
#include "app/shell/shortcut_keys.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

using platform::KeyCombination;

// The model as Settings sees it, with the real autostart entry in a temporary folder.
class FakeSettingsModel : public SettingsModel {
public:
    explicit FakeSettingsModel(const std::filesystem::path& autostart) : login(autostart, "/usr/bin/pelto") {}

    // Public so that tests can set up a state or read a result directly, without passing through
    // the setters under test.
    bool pet = true, companion = false, interact = true, sounds = true, breaks = false, telemetry = false;
    QString name, friendName;
    int step = 0;
    // The range {0, 0} stands for having no character, and sizeLabel() then returns an empty
    // string.
    ClosedRange<int> steps{-4, 4};
    double speedFactor = 1.0, activityFactor = 1.0;
    // Matches the number of the first entry in screens, so a new view starts on "Left".
    std::uint32_t screen = 11;
    std::vector<DisplayChoice> screens{{11, "Left"}, {22, "Right"}};
    // Requests are only recorded here. The screen field stays as it is until a test changes it,
    // which imitates a move that is confirmed later.
    std::vector<std::uint32_t> moves;
    // Holds the text exactly as the view sent it, before keptName() is applied, so a test can tell
    // what was typed from what was kept.
    std::vector<QString> nameChanges;
    std::optional<KeyCombination> keys = platform::kToggleVisibilityDefault;
    // The one combination that setVisibilityShortcut() refuses. While this is empty, the fake
    // accepts whatever it is given.
    std::optional<KeyCombination> heldElsewhere;
    LaunchAtLogin login;

    bool hasPet() const override { return pet; }
    bool hasCompanion() const override { return companion; }
    QString petName() const override { return name; }
    // As the application model does, the name is kept without the blanks around it.
    void setPetName(const QString& text) override {
        name = keptName(text);
        nameChanges.push_back(text);
    }
    QString companionName() const override { return friendName; }
    void setCompanionName(const QString& text) override { friendName = text; }
    bool catsInteract() const override { return interact; }
    void setCatsInteract(bool on) override { interact = on; }
    int sizeStep() const override { return step; }
    void setSizeStep(int value) override { step = value; }
    ClosedRange<int> sizeStepRange() const override { return steps; }
    QString sizeLabel() const override { return steps == ClosedRange<int>{0, 0} ? QString() : QString::number(step); }
    double speed() const override { return speedFactor; }
    void setSpeed(double value) override { speedFactor = value; }
    double activity() const override { return activityFactor; }
    void setActivity(double value) override { activityFactor = value; }
    std::uint32_t screenID() const override { return screen; }
    std::vector<DisplayChoice> displays() const override { return screens; }
    void moveToScreen(std::uint32_t number) override { moves.push_back(number); }
    bool playsSounds() const override { return sounds; }
    void setPlaysSounds(bool on) override { sounds = on; }
    bool remindsBreaks() const override { return breaks; }
    void setRemindsBreaks(bool on) override { breaks = on; }
    bool sendsTelemetry() const override { return telemetry; }
    void setSendsTelemetry(bool on) override { telemetry = on; }
    bool launchesAtLogin() const override { return login.isEnabled(); }
    void setLaunchAtLogin(bool enabled) override { login.setEnabled(enabled); }
    std::optional<KeyCombination> visibilityShortcut() const override { return keys; }
    bool setVisibilityShortcut(const std::optional<KeyCombination>& wanted) override {
        // The test for a value has to come first: two empty optionals compare equal, so without it
        // clearing the shortcut would be refused whenever heldElsewhere is empty.
        if (wanted && wanted == heldElsewhere) return false;
        keys = wanted;
        return true;
    }
};

class SettingsWindow : public ::testing::Test {
protected:
    template <typename T>
    T* find(const SettingsView& view, const char* name) {
        // findChild gives null for a wrong type as well as for a missing name. EXPECT does not
        // stop the test, but it puts the widget's name in the report before the caller uses the
        // pointer.
        T* widget = view.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Hidden rows still count in rowCount(), so each row is asked for its visibility.
    static int visiblePetRows(const SettingsView& view) {
        auto* form = qobject_cast<QFormLayout*>(view.findChild<QGroupBox*>("pet")->layout());
        int rows = 0;
        for (int row = 0; row < form->rowCount(); ++row) rows += form->isRowVisible(row) ? 1 : 0;
        return rows;
    }

    // Must stay above model: members are initialised in the order of declaration, and the model's
    // path is built from this folder. Destruction runs the other way, so the model goes first.
    pelto::testing::TempDir dir;
    FakeSettingsModel model{dir / "autostart/org.pelto.Pelto.desktop"};
};

TEST_F(SettingsWindow, FriendRowsComeAndGoWithTheFriend) {
    SettingsView view(model);
    EXPECT_EQ(view.sizeHint().width(), 440);
    // Five rows belong to the pet alone. The friend's name and the catsInteract checkbox bring the
    // count to seven below.
    EXPECT_EQ(visiblePetRows(view), 5);
    const int shortHeight = view.height();
    model.companion = true;
    view.refresh();
    EXPECT_EQ(visiblePetRows(view), 7);
    EXPECT_GT(view.height(), shortHeight);
    auto* form = qobject_cast<QFormLayout*>(view.findChild<QGroupBox*>("pet")->layout());
    EXPECT_EQ(qobject_cast<QLabel*>(form->itemAt(1, QFormLayout::LabelRole)->widget())->text(), "Friend's name");
    // The checkbox fills both columns of its row, so it is found under SpanningRole and not under
    // FieldRole.
    EXPECT_EQ(form->itemAt(2, QFormLayout::SpanningRole)->widget(), view.findChild<QCheckBox*>("catsInteract"));
}

TEST_F(SettingsWindow, WithoutAPetOnlyThePetSectionIsDisabled) {
    model.pet = false;
    SettingsView view(model);
    EXPECT_FALSE(find<QGroupBox>(view, "pet")->isEnabled());
    EXPECT_TRUE(find<QGroupBox>(view, "general")->isEnabled());
    EXPECT_TRUE(find<QGroupBox>(view, "statistics")->isEnabled());
    // click() has no effect on a disabled button, so the change in the model proves that this
    // section can really be used without a pet.
    find<QCheckBox>(view, "telemetry")->click();
    EXPECT_TRUE(model.telemetry);
    model.pet = true;
    view.refresh();
    EXPECT_TRUE(find<QGroupBox>(view, "pet")->isEnabled());
}

TEST_F(SettingsWindow, SizeStepsStayInThePacksRange) {
    // Holds a range and a step with the expected button states. With {-4, 4} and step 4, a step
    // down is possible but a step up would leave the range, so only smaller is enabled.
    struct Case {
        ClosedRange<int> steps;
        int step;
        bool smaller, larger;
        const char* text;
    };
    const Case cases[] = {
        {{-4, 4}, 4, true, false, "Size: 4"},    // smooth pack at its top
        {{-4, 4}, 0, true, true, "Size: 0"},
        {{-2, 7}, -2, false, true, "Size: -2"},  // pixel pack, rounded default scale 3
        {{0, 0}, 0, false, false, "Size: "},     // no character
    };
    for (const Case& c : cases) {
        model.steps = c.steps;
        model.step = c.step;
        // A new view for each case tests what the constructor reads from the model, with no
        // refresh() involved.
        SettingsView view(model);
        EXPECT_EQ(find<QToolButton>(view, "smaller")->isEnabled(), c.smaller) << c.text;
        EXPECT_EQ(find<QToolButton>(view, "larger")->isEnabled(), c.larger) << c.text;
        EXPECT_EQ(find<QLabel>(view, "sizeText")->text(), c.text);
    }
    model.steps = {-2, 7};
    model.step = 6;
    SettingsView view(model);
    // One click goes from 6 to the upper end, 7. The button must then disable itself, as the test
    // does not call refresh().
    find<QToolButton>(view, "larger")->click();
    EXPECT_EQ(model.step, 7);
    EXPECT_FALSE(find<QToolButton>(view, "larger")->isEnabled());
}

TEST_F(SettingsWindow, SlidersRunContinuouslyFromHalfToDouble) {
    SettingsView view(model);
    auto* speed = find<QSlider>(view, "speed");
    speed->setValue(speed->minimum());
    EXPECT_DOUBLE_EQ(model.speedFactor, 0.5);
    speed->setValue(speed->maximum());
    EXPECT_DOUBLE_EQ(model.speedFactor, 2.0);
    // One slider unit is a thousandth of the factor, counted from 0.5 at the minimum: 0.5 + 123 /
    // 1000 = 0.623.
    speed->setValue(speed->minimum() + 123);
    EXPECT_NEAR(model.speedFactor, 0.623, 1e-9);  // not snapped to a coarse step
    auto* activity = find<QSlider>(view, "activity");
    activity->setValue(activity->maximum());
    EXPECT_DOUBLE_EQ(model.activityFactor, 2.0);

    // Showing the model's values changes nothing in the model.
    model.speedFactor = 1.25;
    // QSlider emits valueChanged for changes made by code too, so refreshing could otherwise feed
    // the value back into setSpeed(). The position follows from (1.25 - 0.5) * 1000 = 750.
    view.refresh();
    EXPECT_EQ(speed->value(), speed->minimum() + 750);
    EXPECT_DOUBLE_EQ(model.speedFactor, 1.25);

    // The tracks line up in one column, whatever words stand at their ends.
    view.show();
    // Positions are mapped into the view's coordinates because a widget's own position is relative
    // to its parent. The view is shown first so that the layouts have placed the sliders.
    const QRect speedTrack(speed->mapTo(&view, QPoint()), speed->size());
    const QRect activityTrack(activity->mapTo(&view, QPoint()), activity->size());
    EXPECT_EQ(speedTrack.left(), activityTrack.left());
    EXPECT_EQ(speedTrack.right(), activityTrack.right());
}

TEST_F(SettingsWindow, EachKeystrokeReachesTheModel) {
    SettingsView view(model);
    auto* name = find<QLineEdit>(view, "name");
    EXPECT_EQ(name->placeholderText(), "Not named yet");
    for (const char* letter : {"M", "i"}) {
        // The line edit inserts the text carried by the event, so the key code can stay unknown.
        // Sending one event per letter shows that the model hears of "M" before "Mi" is complete.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QApplication::sendEvent(name, &press);
    }
    EXPECT_EQ(model.nameChanges, (std::vector<QString>{"M", "Mi"}));

    // A space before the next word stays in the field while the model keeps
    // the name without it.
    for (const char* letter : {" ", "K"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QApplication::sendEvent(name, &press);
        // After the space the field holds "Mi " and the model "Mi". If refresh() copied the
        // model's name back here, the space would be lost and the next letter would give "MiK".
        view.refresh();
    }
    EXPECT_EQ(name->text(), "Mi K");
    EXPECT_EQ(model.name, "Mi K");
}

TEST_F(SettingsWindow, DisplayChoiceMovesThePetsAndFollowsTheModel) {
    SettingsView view(model);
    auto* display = find<QComboBox>(view, "display");
    ASSERT_EQ(display->count(), 2);
    EXPECT_EQ(display->itemText(1), "Right");
    EXPECT_EQ(display->currentText(), "Left");
    // Qt emits activated for a choice by the user, not for setCurrentIndex(), so the test emits it
    // by hand. Index 1 has to be translated into that display's number, 22.
    emit display->activated(1);
    EXPECT_EQ(model.moves, std::vector<std::uint32_t>{22});
    EXPECT_EQ(display->currentText(), "Left");  // until the stage reports the move
    model.screen = 22;
    view.refresh();
    EXPECT_EQ(display->currentText(), "Right");
}

TEST_F(SettingsWindow, OpenAtLoginShowsWhatTheSystemHas) {
    SettingsView view(model);
    auto* open = find<QCheckBox>(view, "openAtLogin");
    EXPECT_FALSE(open->isChecked());
    open->click();
    EXPECT_TRUE(open->isChecked());
    EXPECT_TRUE(std::filesystem::exists(dir / "autostart/org.pelto.Pelto.desktop"));
    open->click();
    EXPECT_FALSE(open->isChecked());

    // A file where the autostart folder should be: turning it on fails and the switch springs back.
    FakeSettingsModel blocked(dir / "blocked/autostart/org.pelto.Pelto.desktop");
    std::filesystem::create_directories(dir / "blocked");
    // The temporary stream is closed at the end of this statement, so the file is in place before
    // the click.
    std::ofstream(dir / "blocked/autostart") << "in the way";
    SettingsView blockedView(blocked);
    auto* blockedOpen = find<QCheckBox>(blockedView, "openAtLogin");
    // Created right before the click, so that the single line expected below comes from the failed
    // change and not from the setup.
    LogCapture log;
    blockedOpen->click();
    EXPECT_FALSE(blockedOpen->isChecked());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("Launch at login gagal diubah: "));
}

TEST_F(SettingsWindow, ARefusedShortcutKeepsTheOldKeys) {
    SettingsView view(model);
    auto* edit = find<QKeySequenceEdit>(view, "shortcut");
    auto* refused = find<QLabel>(view, "shortcutRefused");
    EXPECT_EQ(edit->keySequence(), QKeySequence("Ctrl+Alt+Meta+H"));
    // Qt calls the key Meta in a sequence, while the field shows it to the user as Super. The
    // inner line edit holds the displayed text.
    EXPECT_EQ(edit->findChild<QLineEdit*>()->text(), "Ctrl+Alt+Super+H");

    model.heldElsewhere = KeyCombination{KeyCombination::control | KeyCombination::alt, "P"};
    edit->setKeySequence(QKeySequence("Ctrl+Alt+P"));
    // setKeySequence() does not emit editingFinished, so the test does it in place of a user who
    // has finished recording.
    emit edit->editingFinished();
    EXPECT_EQ(model.keys, platform::kToggleVisibilityDefault);
    // The view is never shown in this test, so isVisible() would be false in any case. isHidden()
    // tells whether the label itself was hidden.
    EXPECT_FALSE(refused->isHidden());
    EXPECT_EQ(refused->text(), "In use by another program");
    EXPECT_EQ(edit->keySequence(), QKeySequence("Ctrl+Alt+Meta+H"));

    // Keys the grab cannot take leave the old keys and say why.
    for (const auto& [sequence, why] : {std::pair{"Shift+K", "Add Ctrl, Alt or Super"}, std::pair{"K", "Add Ctrl, Alt or Super"},
                                        std::pair{"Ctrl+Print", "This key cannot show or hide the pet"}}) {
        edit->setKeySequence(QKeySequence(sequence));
        emit edit->editingFinished();
        EXPECT_EQ(model.keys, platform::kToggleVisibilityDefault) << sequence;
        EXPECT_FALSE(refused->isHidden()) << sequence;
        // The label may still be showing from the refusal before, so its text says more here than
        // its visibility.
        EXPECT_EQ(refused->text(), why) << sequence;
        EXPECT_EQ(edit->keySequence(), QKeySequence("Ctrl+Alt+Meta+H")) << sequence;
    }

    edit->setKeySequence(QKeySequence("Ctrl+Shift+F5"));
    emit edit->editingFinished();
    EXPECT_EQ(model.keys, (KeyCombination{KeyCombination::control | KeyCombination::shift, "F5"}));
    // An accepted combination also takes away the message left by the last refusal.
    EXPECT_TRUE(refused->isHidden());

    // An empty sequence means no shortcut. It reaches the model as an empty optional and is not
    // turned down for lacking a modifier.
    edit->clear();
    emit edit->editingFinished();
    EXPECT_EQ(model.keys, std::nullopt);
}

TEST(SettingsWindowKeys, RecordedKeysBecomeGrabbableCombinations) {
    // An empty description means that the conversion must refuse the sequence. Otherwise it gives
    // the names used on the KeyCombination side, which can differ from Qt's, as PgDown becomes
    // Next.
    struct Case {
        const char* sequence;
        std::optional<std::string> description;
    };
    const Case cases[] = {
        {"Ctrl+Alt+Meta+H", "Ctrl+Alt+Super+H"},
        {"Meta+Space", "Super+space"},
        {"Ctrl+PgDown", "Ctrl+Next"},
        {"Alt+,", "Alt+comma"},
        {"F12", "F12"},                    // a function key may stand alone
        {"Shift+7", std::nullopt},          // would take a character from every program
        {"H", std::nullopt},
        {"Ctrl+H, Ctrl+J", std::nullopt},   // one combination only
        {"Ctrl+\u00E9", std::nullopt},      // no name the grab knows
    };
    for (const Case& c : cases) {
        const auto keys = keyCombinationFrom(QKeySequence(QString::fromUtf8(c.sequence)));
        // ASSERT ends the test on a mismatch, so past this point both optionals are filled or both
        // are empty, and the dereferences below are valid.
        ASSERT_EQ(keys.has_value(), c.description.has_value()) << c.sequence;
        if (!keys) continue;
        EXPECT_EQ(keys->description(), *c.description) << c.sequence;
        // The way back must give the sequence the case started from, so the renamed keys have to
        // be translated in both directions.
        EXPECT_EQ(keySequenceFor(*keys), QKeySequence(QString::fromUtf8(c.sequence))) << c.sequence;
    }
}

}  // namespace
}  // namespace pelto::shell
