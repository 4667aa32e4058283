/*
 * Passes the appearance state's change signal on as each object's own, so QML bindings read again.
 * The state is held by reference and must outlive both objects.
 */
#include "app/choice/palette.hpp"

namespace pelto::choice {

Palette::Palette(QObject* parent) : Palette(desktopAppearance(), parent) {}

Palette::Palette(AppearanceState& appearance, QObject* parent) : QObject(parent), appearance_(appearance) {
    connect(&appearance_, &AppearanceState::changed, this, &Palette::changed);
}

Motion::Motion(QObject* parent) : QObject(parent), appearance_(desktopAppearance()) {
    connect(&appearance_, &AppearanceState::changed, this, &Motion::changed);
}

}  // namespace pelto::choice
