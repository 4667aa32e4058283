#include <memory>

#include <QApplication>
#include <QVBoxLayout>

#include "app/base/build_config.hpp"
#include "app/shell/about_view.hpp"
#include "app/shell/app_model.hpp"
#include "app/shell/character_picker_view.hpp"
#include "app/shell/onboarding_view.hpp"
#include "app/shell/settings_binding.hpp"
#include "app/shell/settings_view.hpp"

namespace pelto {
namespace {

// The Settings view with the binding it reads through, both living as long as
// the window's content.
class SettingsPage : public QWidget {
public:
    explicit SettingsPage(AppModel& model) : binding_(model) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new shell::SettingsView(binding_, this);
        layout->addWidget(view);
        const auto refresh = [view] { view->refresh(); };
        for (const auto signal :
             {&AppModel::hasPetChanged, &AppModel::characterChanged, &AppModel::companionChanged,
              &AppModel::screenIDChanged, &AppModel::tuningChanged, &AppModel::sendsTelemetryChanged,
              &AppModel::playsSoundsChanged, &AppModel::remindsBreaksChanged, &AppModel::petNameChanged,
              &AppModel::companionNameChanged, &AppModel::catsInteractChanged}) {
            connect(&model, signal, view, refresh);
        }
        if (auto* shortcut = model.visibilityShortcut()) {
            connect(shortcut, &shell::VisibilityShortcut::changed, view, refresh);
        }
    }

private:
    shell::SettingsBinding binding_;
};

shell::AboutInputs aboutInputs(const std::vector<Pack>& packs) {
    shell::AboutInputs inputs{std::string(build_config::version), std::string(build_config::website), {}};
    for (const auto& pack : packs) {
        const Manifest& manifest = pack.manifest();
        std::optional<Manifest::Credits> sounds;
        if (manifest.sounds) sounds = manifest.sounds->credits;
        inputs.packs.push_back({manifest.name, manifest.credits, sounds});
    }
    return inputs;
}

}  // namespace

void AppModel::openWindow(const QString& id, const QString& title, bool transparentTitleBar,
                          const ViewBuilder& build) {
    auto& slot = windows_[id];
    const bool isNew = !slot || !slot->isVisible();
    if (isNew) {
        // A closed window of this id is replaced, never reused.
        auto window = std::make_unique<shell::UtilityWindow>(title, transparentTitleBar);
        window->setContent(build(*this));
        slot = std::move(window);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    if (isNew) {
        // The window itself holds the focus, so a stray key changes no field.
        slot->setFocus(Qt::OtherFocusReason);
    }
}

void AppModel::openPicker() {
    openWindow(QStringLiteral("picker"), QStringLiteral("Choose a Character"), true, [](AppModel& model) {
        return new shell::CharacterPickerView(model, model.settings().text("debugPhoto"),
                                              [&model] { model.closePicker(); });
    });
}

void AppModel::openOnboarding() {
    openWindow(QStringLiteral("onboarding"), QStringLiteral("Welcome to Pelto"), true, [](AppModel& model) {
        // An unknown or missing step opens the window at its start.
        const auto step = shell::parseOnboardingStep(model.settings().text("debugOnboardingStep").value_or(""))
                              .value_or(shell::OnboardingStep::welcome);
        return new shell::OnboardingView(model, [&model] { model.closeOnboarding(); }, step, std::nullopt);
    });
}

void AppModel::openSettings() {
    openWindow(QStringLiteral("settings"), QStringLiteral("Settings"), false,
               [](AppModel& model) { return new SettingsPage(model); });
}

void AppModel::openAbout() {
    openWindow(QStringLiteral("about"), QStringLiteral("About Pelto"), false,
               [](AppModel& model) { return new shell::AboutView(aboutInputs(model.packs())); });
}

void AppModel::closeWindow(const QString& id) {
    if (auto* window = this->window(id)) window->close();
}

shell::UtilityWindow* AppModel::window(const QString& id) const {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

}  // namespace pelto
