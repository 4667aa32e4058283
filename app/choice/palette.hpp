#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/choice/appearance_state.hpp"

namespace pelto::choice {

// The kit's colours for QML, each resolved for the desktop's current light or
// dark look whenever it is read; bindings redraw when the look changes. QML
// knows it as KitPalette, since Qt Quick's own Palette type takes the name.
class Palette : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KitPalette)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentWash READ accentWash NOTIFY changed)
    Q_PROPERTY(QColor accentHover READ accentHover NOTIFY changed)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY changed)
    Q_PROPERTY(QColor cardHover READ cardHover NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor destructive READ destructive NOTIFY changed)
    Q_PROPERTY(QColor window READ window NOTIFY changed)

public:
    explicit Palette(QObject* parent = nullptr);
    Palette(AppearanceState& appearance, QObject* parent);

    bool dark() const { return scheme() == ColorScheme::dark; }
    QColor accent() const { return color(PaletteRole::accent); }
    QColor accentWash() const { return color(PaletteRole::accentWash); }
    QColor accentHover() const { return color(PaletteRole::accentHover); }
    QColor hairline() const { return color(PaletteRole::hairline); }
    QColor cardHover() const { return color(PaletteRole::cardHover); }
    QColor card() const { return color(PaletteRole::card); }
    QColor primary() const { return color(PaletteRole::primary); }
    QColor secondary() const { return color(PaletteRole::secondary); }
    QColor destructive() const { return color(PaletteRole::destructive); }
    QColor window() const { return color(PaletteRole::window); }

signals:
    void changed();

private:
    ColorScheme scheme() const { return appearance_.colorScheme(); }
    QColor color(PaletteRole role) const { return paletteColor(role, scheme()); }

    AppearanceState& appearance_;
};

// Whether the kit's views move, or only fade.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduced READ reduced NOTIFY changed)

public:
    explicit Motion(QObject* parent = nullptr);

    bool reduced() const { return appearance_.reducesMotion(); }

signals:
    void changed();

private:
    AppearanceState& appearance_;
};

}  // namespace pelto::choice
