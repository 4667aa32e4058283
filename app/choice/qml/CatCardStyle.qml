import QtQuick
import QtQuick.Templates as T
import Pelto.Choice

// The chrome of a character card: a rounded tile, orange-washed with an orange
// rim and a check mark while selected, lighter under the pointer while enabled,
// pressing in slightly. The label goes in contentItem. Space chooses the card;
// so does Return, unless it is chosen already, when the key goes on to the
// window's default button.
T.AbstractButton {
    id: card

    property bool isSelected: false

    hoverEnabled: true
    function pressReturn() {
        if (isSelected || !enabled) return false
        clicked()
        return true
    }
    Keys.onReturnPressed: (event) => { event.accepted = pressReturn() }
    Keys.onEnterPressed: (event) => { event.accepted = pressReturn() }
    scale: pressed ? 0.97 : 1
    Behavior on scale { NumberAnimation { objectName: "pressAnimation"; duration: Kit.press; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }

    readonly property color fill: isSelected ? KitPalette.accentWash
                                             : (hovered && enabled ? KitPalette.cardHover : KitPalette.card)

    background: Rectangle {
        objectName: "cardChrome"
        radius: 12
        color: card.fill
        border.width: card.isSelected ? 1.5 : 1
        border.color: card.isSelected ? KitPalette.accent : KitPalette.hairline
        Behavior on color { ColorAnimation { duration: card.isSelected ? Kit.selection : Kit.cardHover; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
        Behavior on border.color { ColorAnimation { duration: Kit.selection; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
        FocusRing { shown: card.visualFocus; radius: 15 }

        Rectangle {
            objectName: "checkMark"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: 14
            height: 14
            radius: 7
            color: KitPalette.accent
            opacity: card.isSelected ? 1 : 0
            scale: card.isSelected ? 1 : 0.8
            Behavior on opacity { NumberAnimation { duration: Kit.selection; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
            Behavior on scale { NumberAnimation { duration: Kit.selection; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
            Symbol {
                anchors.centerIn: parent
                width: 10
                height: 10
                name: "checkmark"
                color: "white"
            }
        }
    }
}
