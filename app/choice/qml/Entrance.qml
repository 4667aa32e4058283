import QtQuick
import Qt5Compat.GraphicalEffects
import Pelto.Choice

// Wraps content that rises into place: hidden, it is transparent, 10 px lower
// and blurred; `isVisible` turning true brings it in over 0.6 s on the kit
// curve, after 0.12 s plus 0.06 s per `order`. With reduced motion it only
// fades. Size the Entrance; the content fills it.
Item {
    id: entrance

    property bool isVisible: false
    property int order: 0
    property bool reducesMotion: Motion.reduced
    default property alias content: holder.data

    readonly property int delay: 120 + 60 * order
    readonly property int duration: Kit.entrance
    readonly property real hiddenOffset: reducesMotion ? 0 : 10
    readonly property real hiddenBlur: reducesMotion ? 0 : 4

    readonly property alias animation: entranceAnimation

    // Where the animation stands, from 0 (hidden) to 1 (in place).
    property real progress: isVisible ? 1 : 0
    Behavior on progress {
        SequentialAnimation {
            id: entranceAnimation
            PauseAnimation { id: entrancePause; duration: entrance.delay }
            NumberAnimation { id: entranceMove; duration: entrance.duration; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve }
        }
    }

    readonly property real shownOpacity: progress
    readonly property real shownOffset: (1 - progress) * hiddenOffset
    readonly property real shownBlur: (1 - progress) * hiddenBlur

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: entrance.width
        height: entrance.height
        opacity: entrance.shownOpacity
        transform: Translate { y: entrance.shownOffset }
        layer.enabled: entrance.shownBlur > 0.05 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: FastBlur { radius: entrance.shownBlur * 2 }
    }
}
