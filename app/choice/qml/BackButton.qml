import QtQuick
import Pelto.Choice

// "Back" with its arrow, as a quiet button. Connect to clicked.
QuietButtonStyle {
    id: back
    text: qsTr("Back")
    contentItem: Row {
        spacing: 6
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.left"
            color: back.ink
            width: 14
            height: 14
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: back.text
            textFormat: Text.PlainText
            font: back.font
            color: back.ink
        }
    }
}
