#include "app/shell/visibility_shortcut.hpp"

#include "app/base/log.hpp"

namespace pelto::shell {

using platform::KeyCombination;
using platform::kToggleVisibility;
using platform::kToggleVisibilityDefault;

VisibilityShortcut::VisibilityShortcut(SettingsStore& settings, platform::GlobalShortcuts& shortcuts,
                                       platform::PlatformEvents& events, QObject* parent)
    : QObject(parent), settings_(settings), shortcuts_(shortcuts) {
    connect(&events, &platform::PlatformEvents::shortcutReleased, this, [this](const QString& name) {
        if (onRelease_ && name.toStdString() == kToggleVisibility) onRelease_();
    });
}

std::optional<KeyCombination> VisibilityShortcut::keys() const {
    // Only a text describes keys; anything else, or a text that no longer reads
    // as keys (a hand-edited file), counts as never set.
    const auto stored = settings_.value(kToggleVisibility);
    if (!stored || !stored->is_string()) return kToggleVisibilityDefault;
    const auto& text = stored->get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    return KeyCombination::parse(text).value_or(kToggleVisibilityDefault);
}

bool VisibilityShortcut::activate(std::function<void()> onRelease) {
    onRelease_ = std::move(onRelease);
    const bool bound = bind(keys());
    emit changed();
    return bound;
}

std::string VisibilityShortcut::menuHint() const {
    const auto current = keys();
    if (!current || !shortcuts_.isBound(kToggleVisibility)) return {};
    return current->description();
}

bool VisibilityShortcut::record(const std::optional<KeyCombination>& wanted) {
    const auto previous = keys();
    if (onRelease_ && !bind(wanted)) {
        // Taken back if it still can be; a refusal of the old keys is logged too.
        bind(previous);
        emit changed();
        return false;
    }
    store(wanted);
    emit changed();
    return true;
}

bool VisibilityShortcut::bind(const std::optional<KeyCombination>& wanted) {
    if (!wanted) {
        shortcuts_.unbind(kToggleVisibility);
        return true;
    }
    if (shortcuts_.bind(kToggleVisibility, *wanted)) return true;
    if (!reportedRefusal_) {
        appLogger().error("Shortcut could not be registered: " + wanted->description());
        reportedRefusal_ = true;
    }
    return false;
}

void VisibilityShortcut::store(const std::optional<KeyCombination>& wanted) {
    if (wanted == kToggleVisibilityDefault) {
        settings_.remove(kToggleVisibility);
    } else {
        settings_.set(kToggleVisibility, wanted ? wanted->description() : std::string());
    }
    // A recorded shortcut is one act, written at once.
    settings_.flush();
}

}  // namespace pelto::shell
