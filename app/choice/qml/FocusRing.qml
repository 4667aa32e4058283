import QtQuick
import Pelto.Choice

// The mark of the keyboard focus: an accent ring just outside the item it
// fills. Its user shows it while the focus came by a key (a control's
// visualFocus, or Kit.keyboardFocus of a text field), never after a click.
Rectangle {
    objectName: "focusRing"
    property bool shown: false
    anchors.fill: parent
    anchors.margins: -3
    color: "transparent"
    border.width: 2
    border.color: KitPalette.accent
    visible: shown
}
