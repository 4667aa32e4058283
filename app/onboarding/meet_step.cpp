/*
 * Supplies the texts of the step that introduces the pet, and passes its buttons on to the two
 * callbacks. The texts are put together from the model on each read, and changed() tells QML to
 * read them again when the character, the name or the shortcut changes. Whether there is a tray is
 * the exception: it is asked once, at construction.
 */
#include "app/onboarding/meet_step.hpp"

#include <QVariantMap>

namespace pelto::onboarding {

// Keeping the tray answer in hasTray_ makes the panel tip and the footnote agree for as long as
// the step lives, even if a tray host comes or goes.
MeetStep::MeetStep(OnboardingModel& model, std::function<void()> back, std::function<void()> done, QObject* parent)
    : StepState(parent), model_(model), back_(std::move(back)), done_(std::move(done)), hasTray_(model.hasTray()) {
    // One loop serves all three because the signals share a type; a signal with parameters would
    // not fit in this list.
    for (const auto signal : {&OnboardingModel::characterChanged, &OnboardingModel::petNameChanged,
                              &OnboardingModel::shortcutChanged}) {
        connect(&model_, signal, this, &MeetStep::changed);
    }
}

QString MeetStep::speciesWord() const {
    const auto& character = model_.character();
    return character && character->pack.manifest().species == Species::dog ? QStringLiteral("dog")
                                                                            : QStringLiteral("cat");
}

QString MeetStep::name() const { return model_.petName(); }

QString MeetStep::title() const {
    const QString pet = name();
    return pet.isEmpty() ? QStringLiteral("Say hello to your ") + speciesWord() : QStringLiteral("Say hello to ") + pet;
}

QString MeetStep::introduction() const {
    const QString pet = name();
    // With the name "Momo" this reads "Momo is already exploring your desktop."; without a name,
    // "It's already exploring your desktop."
    return (pet.isEmpty() ? QStringLiteral("It's") : pet + QStringLiteral(" is")) +
           QStringLiteral(" already exploring your desktop. A few ways to play together:");
}

std::vector<MeetStep::Tip> MeetStep::tips() const {
    std::vector<Tip> tips{
        {"hand.point.up.left", "Pet it", "Rub the cursor back and forth over it."},
        {"hand.draw", "Pick it up", "Drag it onto any window, or give it a gentle toss."},
        {"cursorarrow.click.2", "Double-click", "It shows off a trick."},
        hasTray_ ? Tip{"pawprint", "Panel", "Treats, toys, commands, and a friend for your " + speciesWord() + "."}
                 : Tip{"pawprint", "Right-click your " + speciesWord(), "Treats, toys, commands, and a friend."},
    };
    // Promise the hiding keys only while they really work.
    const std::string keys = model_.shortcutHint();
    // An empty hint means no keys are held at the moment. A tip is added either way, so the list
    // stays at five.
    if (keys.empty()) {
        tips.push_back({"keyboard", "No shortcut set", "Set one in Settings to hide it instantly."});
    } else {
        tips.push_back({"keyboard", QString::fromStdString(keys), "Hides it instantly, before a screen share."});
    }
    return tips;
}

QVariantList MeetStep::tipList() const {
    QVariantList list;
    for (const Tip& tip : tips()) {
        // QML reads each tip by these keys, so renaming one here means renaming it there as well.
        list.push_back(QVariantMap{{"symbol", tip.symbol}, {"title", tip.title}, {"detail", tip.detail}});
    }
    return list;
}

QString MeetStep::footnote() const {
    if (hasTray_) {
        return QStringLiteral("You can change your ") + speciesWord() + QStringLiteral(" anytime from the panel.");
    }
    return QStringLiteral("You can change your ") + speciesWord() +
           QStringLiteral(" anytime: right-click it, or start Pelto again.");
}

bool MeetStep::pressReturn() {
    // Return does the same as finish(). The callback must be set, since calling an empty
    // std::function throws.
    done_();
    return true;
}

}  // namespace pelto::onboarding
