import QtQuick
import QtQuick.Templates as T
import Pelto.Choice

// A row of equal segments of which one is chosen: a quiet track with the
// chosen segment raised on a light tile. `label` names the choice for
// assistive technology only. The row is one stop of the Tab chain; Left and
// Right choose the neighbouring segment.
T.Control {
    id: picker

    property var segments: []
    property int currentIndex: 0
    property string label: ""
    signal activated(int index)

    implicitWidth: 240
    implicitHeight: 28
    Accessible.role: Accessible.PageTabList
    Accessible.name: label
    focusPolicy: Qt.TabFocus
    Keys.onLeftPressed: if (currentIndex > 0) activated(currentIndex - 1)
    Keys.onRightPressed: if (currentIndex < segments.length - 1) activated(currentIndex + 1)

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: KitPalette.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
        FocusRing { shown: picker.visualFocus; radius: 10 }
    }
    Rectangle {
        objectName: "chosenTile"
        readonly property real segmentWidth: (picker.width - 4) / Math.max(1, picker.segments.length)
        x: 2 + picker.currentIndex * segmentWidth
        y: 2
        width: segmentWidth
        height: picker.height - 4
        radius: 5
        color: KitPalette.dark ? Qt.rgba(1, 1, 1, 0.22) : "white"
        border.color: KitPalette.hairline
        Behavior on x { NumberAnimation { duration: Kit.selection; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
    }
    Row {
        x: 2
        y: 2
        Repeater {
            model: picker.segments
            delegate: T.AbstractButton {
                id: segment
                required property int index
                required property string modelData
                objectName: "segment:" + modelData
                width: (picker.width - 4) / Math.max(1, picker.segments.length)
                height: picker.height - 4
                text: modelData
                checkable: false
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.PageTab
                Accessible.selected: picker.currentIndex === index
                onClicked: if (picker.currentIndex !== index) picker.activated(index)
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Kit.fontFamily
                    font.pixelSize: 13
                    font.weight: picker.currentIndex === segment.index ? Font.DemiBold : Font.Normal
                    color: KitPalette.primary
                }
            }
        }
    }
}
