import QtQuick
import Qt5Compat.GraphicalEffects
import Pelto.Choice
import Pelto.Onboarding

// Up to three cats walking left to right over a faint floor line, placed from
// the clock on every frame; with reduced motion they stand, each on its first
// frame.
Item {
    id: parade

    property WelcomeStep welcome: null
    property bool reducesMotion: false
    // The clock's seconds at the last frame.
    property real seconds: welcome ? welcome.seconds() : 0

    height: 110
    Accessible.ignored: true

    FrameAnimation {
        running: parade.welcome !== null && !parade.reducesMotion && parade.visible
        onTriggered: parade.seconds = parade.welcome.seconds()
    }

    Rectangle {
        objectName: "floor"
        width: parent.width
        height: 1
        y: parent.height - 4 - height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(KitPalette.primary.r, KitPalette.primary.g, KitPalette.primary.b, 0) }
            GradientStop { position: 0.5; color: Qt.rgba(KitPalette.primary.r, KitPalette.primary.g, KitPalette.primary.b, 0.14) }
            GradientStop { position: 1; color: Qt.rgba(KitPalette.primary.r, KitPalette.primary.g, KitPalette.primary.b, 0) }
        }
    }

    Repeater {
        model: parade.welcome ? parade.welcome.walkers : []
        delegate: Item {
            id: walker
            required property var modelData
            required property int index
            objectName: "walker" + index
            x: parade.welcome.walkerX(parade.seconds, index, parade.width, parade.reducesMotion)
            width: figure.width
            // The figure stands 3 px above the parade's bottom.
            height: figure.height + 3
            y: parade.height - height

            Rectangle {
                id: shadow
                width: 82.5
                height: 6
                radius: 3
                x: (walker.width - width) / 2
                y: walker.height - height - 2
                color: Qt.rgba(0, 0, 0, 0.22)
                layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                layer.effect: FastBlur { radius: 6 }
            }
            SpritePreview {
                id: figure
                objectName: "figure"
                width: implicitWidth
                height: implicitHeight
                sprite: walker.modelData.animation
                pixelScale: walker.modelData.scale
                isSmooth: walker.modelData.isSmooth
                isStill: parade.reducesMotion
            }
        }
    }
}
