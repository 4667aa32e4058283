import QtQuick
import Pelto.Choice

// The close button of the frameless picker and onboarding windows: a cross on
// a quiet button's glass, 28 points round, lit under the pointer like one.
// Connect to clicked.
QuietButtonStyle {
    id: close
    objectName: "closeButton"
    text: qsTr("Close")
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    implicitWidth: 28
    implicitHeight: 28
    Accessible.name: text
    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            width: 12
            height: 12
            name: "xmark"
            color: close.ink
        }
    }
}
