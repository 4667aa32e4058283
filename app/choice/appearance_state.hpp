#pragma once

#include <optional>

#include <QColor>
#include <QObject>

#include "app/choice/palette_colors.hpp"

namespace pelto::choice {

// What the desktop says about light or dark and about motion, gathered from the
// settings portal and the widget palette. Answers may come late or change at
// any time; every change raises changed().
class AppearanceState : public QObject {
    Q_OBJECT
public:
    explicit AppearanceState(QObject* parent = nullptr);

    ColorScheme colorScheme() const;
    bool reducesMotion() const;

    void setPortalColorScheme(std::optional<unsigned> value);
    void setAnimationsEnabled(std::optional<bool> value);
    void setWindowColor(std::optional<QColor> value);

signals:
    void changed();

private:
    void update(ColorScheme scheme, bool reduces);

    std::optional<unsigned> portalColorScheme_;
    std::optional<bool> animationsEnabled_;
    std::optional<QColor> windowColor_;
    ColorScheme scheme_ = ColorScheme::light;
    bool reduces_ = false;
};

// The process's one view of the desktop, following the portal and the
// application palette; made on first use, as a child of the application.
AppearanceState& desktopAppearance();

}  // namespace pelto::choice
