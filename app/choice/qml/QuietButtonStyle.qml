import QtQuick
import QtQuick.Templates as T
import Pelto.Choice

// The secondary action: text on a small glass capsule, lit faintly under the
// pointer. `destructive` colours the text red for an action that removes
// something. It is not dimmed while disabled.
T.Button {
    id: control

    property bool destructive: false
    // What the glass blurs; see GlassBackground.
    property Item behind: null

    hoverEnabled: true
    leftPadding: 18
    rightPadding: 18
    topPadding: 10
    bottomPadding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    scale: pressed ? 0.97 : 1

    font.family: Kit.fontFamily
    font.pixelSize: 14
    font.weight: Font.DemiBold
    font.letterSpacing: -0.14

    readonly property color ink: destructive ? KitPalette.destructive : KitPalette.primary

    contentItem: Text {
        id: labelText
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Item {
        implicitHeight: 36
        GlassBackground {
            anchors.fill: parent
            radius: Math.min(100, height / 2)
            behind: control.behind
        }
        Rectangle {
            objectName: "hoverWash"
            anchors.fill: parent
            radius: height / 2
            color: KitPalette.primary
            opacity: control.hovered ? 0.06 : 0
            Behavior on opacity { NumberAnimation { duration: Kit.hover; easing.type: Easing.OutQuad } }
        }
        FocusRing { shown: control.visualFocus; radius: height / 2 }
    }

    Behavior on scale { NumberAnimation { objectName: "pressAnimation"; duration: Kit.press; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
}
