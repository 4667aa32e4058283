/*
 * Turns the first-run window's calls into calls on the application model and its session,
 * preferences, launcher and resources, with tray availability asked of Qt. No answer is kept here:
 * the getters ask again each time, so a change signal carries no value and the window reads the
 * new one through the matching getter.
 */
#include "app/quick_views/onboarding_binding.hpp"

#include <QSystemTrayIcon>

#include "app/shell/app_model.hpp"

namespace pelto::shell {

// Each connection joins a signal straight to a signal of this object, and Qt drops it when either
// end is destroyed.
OnboardingBinding::OnboardingBinding(AppModel& model) : model_(model) {
    connect(&model_, &AppModel::packsChanged, this, &OnboardingBinding::packsChanged);
    connect(&model_.session(), &PetSession::characterChanged, this, &OnboardingBinding::characterChanged);
    connect(&model_.preferences(), &SettingsState::petNameChanged, this, &OnboardingBinding::petNameChanged);
    // The shortcut can be null; then nothing is connected and shortcutHint() gives an empty
    // string.
    if (auto* shortcut = model_.launcher().visibilityShortcut()) {
        connect(shortcut, &VisibilityShortcut::changed, this, &OnboardingBinding::shortcutChanged);
    }
}

const std::vector<Pack>& OnboardingBinding::packs() const { return model_.packs(); }

const std::optional<OnboardingBinding::Character>& OnboardingBinding::character() const {
    return model_.session().character();
}

void OnboardingBinding::chooseCharacter(const Character& character, Chosen chosen) {
    // The clips are built off the main thread; the welcome goes on meanwhile.
    model_.session().requestCharacter(character, std::move(chosen));
}

QString OnboardingBinding::petName() const { return model_.preferences().petName(); }

void OnboardingBinding::setPetName(const QString& name) { model_.preferences().setPetName(name); }

std::string OnboardingBinding::shortcutHint() const {
    // Without a desktop there are no keys to hold.
    const auto* shortcut = model_.launcher().visibilityShortcut();
    return shortcut ? shortcut->menuHint() : std::string();
}

bool OnboardingBinding::hasTray() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

std::optional<std::filesystem::path> OnboardingBinding::welcomeImage() const {
    return model_.resources().welcomeImage();
}

// The ticket is the session's own, so cancelInstall() must hand it back to that same session.
OnboardingBinding::Ticket OnboardingBinding::installPack(const Pack& pack, Progress progress, Completion completion) {
    return model_.session().installPack(pack, std::move(progress), std::move(completion));
}

void OnboardingBinding::cancelInstall(Ticket ticket) { model_.session().cancelInstall(ticket); }

}  // namespace pelto::shell
