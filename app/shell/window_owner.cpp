#include "app/shell/window_owner.hpp"

#include <functional>

#include <QVBoxLayout>

#include "app/base/build_config.hpp"
#include "app/platform/window_actions.hpp"
#include "app/shell/about_view.hpp"
#include "app/shell/app_keys.hpp"
#include "app/shell/app_model.hpp"
#include "app/shell/settings_view.hpp"

namespace pelto::shell {
namespace {

// The Settings view over the model's settings, refreshed whenever what it
// shows changes.
class SettingsPage : public QWidget {
public:
    explicit SettingsPage(AppModel& model) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new SettingsView(model.preferences(), this);
        layout->addWidget(view);
        const auto refresh = [view] { view->refresh(); };
        for (const auto signal : {&PetSession::hasPetChanged, &PetSession::characterChanged, &PetSession::companionChanged}) {
            connect(&model.session(), signal, view, refresh);
        }
        connect(&model.status(), &MenuStatus::screenIDChanged, view, refresh);
        for (const auto signal : {&SettingsState::tuningChanged, &SettingsState::sendsTelemetryChanged,
                                  &SettingsState::playsSoundsChanged, &SettingsState::remindsBreaksChanged,
                                  &SettingsState::petNameChanged, &SettingsState::companionNameChanged,
                                  &SettingsState::catsInteractChanged}) {
            connect(&model.preferences(), signal, view, refresh);
        }
        if (auto* shortcut = model.launcher().visibilityShortcut()) {
            connect(shortcut, &VisibilityShortcut::changed, view, refresh);
        }
    }
};

AboutInputs aboutInputs(const std::vector<Pack>& packs) {
    AboutInputs inputs{std::string(build_config::version), std::string(build_config::website), {}};
    for (const auto& pack : packs) {
        const Manifest& manifest = pack.manifest();
        std::optional<Manifest::Credits> sounds;
        if (manifest.sounds) sounds = manifest.sounds->credits;
        inputs.packs.push_back({manifest.name, manifest.credits, sounds});
    }
    return inputs;
}

// What a window is called, whether it draws its own frame, and its view (none
// when it cannot be built).
struct WindowKind {
    QString title;
    bool frameless = false;
    std::function<QWidget*(AppModel&)> build;
};

WindowKind kindOf(UtilityWindowID id, QuickViews& quick) {
    switch (id) {
        case UtilityWindowID::settings:
            return {QStringLiteral("Settings"), false, [](AppModel& model) { return new SettingsPage(model); }};
        case UtilityWindowID::about:
            return {QStringLiteral("About Pelto"), false,
                    [](AppModel& model) { return new AboutView(aboutInputs(model.packs())); }};
        case UtilityWindowID::picker:
            return {QStringLiteral("Choose a Character"), true, [&quick](AppModel& model) {
                        return quick.makePicker(model, [&model] { model.closePicker(); });
                    }};
        case UtilityWindowID::onboarding:
            return {QStringLiteral("Welcome to Pelto"), true, [&quick](AppModel& model) {
                        return quick.makeOnboarding(model, [&model] { model.closeOnboarding(); });
                    }};
    }
    return {};
}

}  // namespace

WindowOwner::WindowOwner(AppModel& model, QuickViews& quick) : model_(model), quick_(quick) {}

WindowOwner::~WindowOwner() = default;

bool WindowOwner::open(UtilityWindowID id, OpenRequest request) {
    // While the welcome is up, it is the place to choose the first pet: a
    // picker over it would offer a second way and leave the welcome waiting.
    // A launch option that names the picker still gets it, beside the welcome.
    if (id == UtilityWindowID::picker && request == OpenRequest::user) {
        if (auto* welcome = window(UtilityWindowID::onboarding); welcome && welcome->isVisible()) {
            return open(UtilityWindowID::onboarding, request);
        }
    }
    auto& slot = windows_[id];
    const bool isNew = !slot || !slot->isVisible();
    if (isNew) {
        // A closed window of this id is replaced, never reused.
        const WindowKind kind = kindOf(id, quick_);
        QWidget* content = kind.build(model_);
        if (content == nullptr) return false;
        auto window = std::make_unique<UtilityWindow>(kind.title, kind.frameless);
        bindAppKeys(
            *window, Qt::WindowShortcut, [this] { model_.launcher().requestQuit(); }, [this] { model_.openSettings(); });
        window->setContent(content, model_.launcher().freeAreaUnderPointer());
        platform::allowOnlyMoveAndClose(window->winId());
        slot = std::move(window);
    }
    // A minimised window is still visible to the toolkit, and only showing it
    // normally maps it again; raising and activating alone leave it an icon.
    slot->showNormal();
    if (isNew) platform::allowOnlyMoveAndClose(slot->winId());
    slot->raise();
    slot->activateWindow();
    if (isNew) {
        // A view that binds its own keys takes them at once; otherwise the
        // window itself holds the focus, so a stray key changes no field.
        QWidget* content = slot->content();
        QWidget* focus = content && content->focusPolicy() != Qt::NoFocus ? content : slot.get();
        focus->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void WindowOwner::close(UtilityWindowID id) {
    if (auto* window = this->window(id)) window->close();
}

UtilityWindow* WindowOwner::window(UtilityWindowID id) const {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

}  // namespace pelto::shell
