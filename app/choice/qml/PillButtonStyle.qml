import QtQuick
import QtQuick.Templates as T
import Pelto.Choice

// The primary action: white text on an orange capsule that deepens under the
// pointer, presses in slightly, and fades to 45 % while disabled.
T.Button {
    id: control

    readonly property alias pressAnimation: pressAnimation
    readonly property color fill: control.enabled && control.hovered ? KitPalette.accentHover : KitPalette.accent

    hoverEnabled: true
    leftPadding: 22
    rightPadding: 22
    topPadding: 10
    bottomPadding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : 0.45
    scale: pressed ? 0.97 : 1

    font.family: Kit.fontFamily
    font.pixelSize: 14
    font.weight: Font.DemiBold
    font.letterSpacing: -0.14

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        objectName: "pill"
        radius: height / 2
        color: control.fill
        Behavior on color { ColorAnimation { objectName: "hoverAnimation"; duration: Kit.hover; easing.type: Easing.OutQuad } }
        FocusRing { shown: control.visualFocus; radius: height / 2 }
    }

    Behavior on scale { NumberAnimation { id: pressAnimation; duration: Kit.press; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
    Behavior on opacity { NumberAnimation { objectName: "enabledAnimation"; duration: Kit.hover; easing.type: Easing.OutQuad } }
}
