/*
 * Settles one colour scheme and one reduced-motion flag from the desktop portal's answers and the
 * application palette. The feed hands raw values to the setters, which keep them and work out the
 * result again; update() emits changed() only when that result differs. desktopAppearance() builds
 * the state and its feed on first use, so the application object must exist by then.
 */
#include "app/choice/appearance_state.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include "app/platform/dbus/appearance_portal.hpp"

namespace pelto::choice {
namespace {

// Feeds the portal's answers and the application palette into a state.
class DesktopAppearanceFeed : public QObject {
public:
    DesktopAppearanceFeed(AppearanceState& state, QObject* parent)
        : QObject(parent), state_(state), portal_(new platform::AppearancePortal({}, this)) {
        connect(portal_, &platform::AppearancePortal::changed, this, &DesktopAppearanceFeed::takePortal);
        takePalette();
        qApp->installEventFilter(this);
    }

protected:
    // A filter on the application object sees the events of other objects too, hence the test of
    // watched. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) takePalette();
        return false;
    }

private:
    void takePortal() {
        state_.setPortalColorScheme(portal_->colorScheme());
        state_.setAnimationsEnabled(portal_->animationsEnabled());
    }
    void takePalette() {
        // A plain QCoreApplication has no palette; the window colour then stays unset.
        if (qobject_cast<QGuiApplication*>(qApp)) {
            state_.setWindowColor(QGuiApplication::palette().color(QPalette::Window));
        }
    }

    AppearanceState& state_;
    platform::AppearancePortal* portal_;
};

}  // namespace

AppearanceState::AppearanceState(QObject* parent) : QObject(parent) {}

ColorScheme AppearanceState::colorScheme() const { return scheme_; }

bool AppearanceState::reducesMotion() const { return reduces_; }

void AppearanceState::setPortalColorScheme(std::optional<unsigned> value) {
    portalColorScheme_ = value;
    update(resolveColorScheme(portalColorScheme_, windowColor_), reduces_);
}

void AppearanceState::setAnimationsEnabled(std::optional<bool> value) {
    animationsEnabled_ = value;
    // An unset optional does not equal false, so motion is reduced only on an explicit false.
    update(scheme_, animationsEnabled_ == false);
}

void AppearanceState::setWindowColor(std::optional<QColor> value) {
    windowColor_ = value;
    update(resolveColorScheme(portalColorScheme_, windowColor_), reduces_);
}

void AppearanceState::update(ColorScheme scheme, bool reduces) {
    if (scheme == scheme_ && reduces == reduces_) return;
    scheme_ = scheme;
    reduces_ = reduces;
    emit changed();
}

AppearanceState& desktopAppearance() {
    static AppearanceState* state = [] {
        auto* made = new AppearanceState(qApp);
        new DesktopAppearanceFeed(*made, made);
        return made;
    }();
    return *state;
}

}  // namespace pelto::choice
