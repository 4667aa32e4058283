import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Pelto.Choice

// "Match colors from a photo": the selection's walk before and after
// recolouring, a photo chosen in a file dialog or dropped here, what the
// analysis found, and two colour pickers over the fur colours. The picker
// state holds the rules; this draws them and hands on the user's acts.
Item {
    id: section

    required property PickerState picker
    // What the glass buttons blur; see GlassBackground.
    property Item behind: null
    // A drag of files hovers over the section.
    property bool isDropTarget: false

    implicitHeight: title.height + 6 + frame.height

    Text {
        id: title
        objectName: "photoTitle"
        text: qsTr("Match colors from a photo (optional)")
        textFormat: Text.PlainText
        font.family: Kit.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: KitPalette.secondary
    }

    Rectangle {
        id: frame
        y: title.height + 6
        width: parent.width
        height: content.height + 12
        radius: 8
        color: KitPalette.card
        border.width: 1
        border.color: KitPalette.hairline

        Column {
            id: content
            x: 6
            y: 6
            width: parent.width - 12
            spacing: 12

            // Before and after, while a variant is selected.
            Row {
                objectName: "photoPreviews"
                visible: section.picker.canConfirm
                spacing: 12
                anchors.horizontalCenter: parent.horizontalCenter

                PreviewCell {
                    objectName: "plainPreview"
                    sprite: section.picker.plainPreview
                }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    name: "arrow.right"
                    color: KitPalette.secondary
                }
                PreviewCell {
                    objectName: "recoloredPreview"
                    sprite: section.picker.recoloredPreview
                }
            }

            Column {
                width: parent.width
                spacing: 8

                Row {
                    spacing: 10
                    QuietButtonStyle {
                        objectName: "choosePhoto"
                        text: qsTr("Choose Photo…")
                        behind: section.behind
                        enabled: !section.picker.isAnalyzingPhoto
                        opacity: enabled ? 1 : 0.5
                        onClicked: section.picker.choosePhoto()
                    }
                    BusyIndicator {
                        objectName: "photoProgress"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        running: section.picker.isAnalyzingPhoto
                        visible: running
                    }
                }
                Text {
                    objectName: "photoStatus"
                    width: parent.width
                    text: section.picker.photoStatusText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Kit.fontFamily
                    font.pixelSize: 12
                    color: KitPalette.secondary
                }
                QuietButtonStyle {
                    objectName: "joinWaitlist"
                    visible: section.picker.showsWaitlist
                    text: qsTr("I'd like other animals supported")
                    behind: section.behind
                    onClicked: section.picker.joinWaitlist()
                }
            }

            // The fur colours by hand, for a pack that recolours; the button
            // goes below when the row is full.
            Flow {
                objectName: "colorRow"
                visible: section.picker.showsColorRow
                // Clear of a scroll bar over the right edge.
                width: parent.width - 12
                spacing: 14

                ColorWell {
                    objectName: "mainColor"
                    title: qsTr("Main color")
                    color: section.picker.primaryColor
                    onChoose: section.picker.chooseFurColor(0)
                }
                ColorWell {
                    objectName: "secondColor"
                    title: qsTr("Second color")
                    color: section.picker.secondaryColor
                    onChoose: section.picker.chooseFurColor(1)
                }
                T.Button {
                    id: restore
                    objectName: "restoreColors"
                    visible: section.picker.hasFur
                    text: qsTr("Restore Original Colors")
                    hoverEnabled: true
                    implicitWidth: implicitContentWidth
                    implicitHeight: 24
                    contentItem: Text {
                        text: restore.text
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                        font.family: Kit.fontFamily
                        font.pixelSize: 12
                        font.underline: restore.hovered
                        color: KitPalette.accent
                    }
                    background: Item {
                        FocusRing { shown: restore.visualFocus; radius: 4 }
                    }
                    onClicked: section.picker.restoreOriginalColors()
                }
            }
        }
    }

    // The drop outline: the window's tint while files hover over the section.
    Rectangle {
        objectName: "dropOutline"
        anchors.fill: frame
        radius: 8
        color: "transparent"
        border.width: section.isDropTarget ? 2 : 0
        border.color: KitPalette.accent
    }

    DropArea {
        objectName: "photoDrop"
        anchors.fill: frame
        keys: ["text/uri-list"]
        onEntered: section.isDropTarget = true
        onExited: section.isDropTarget = false
        onDropped: (drop) => {
            section.isDropTarget = false
            drop.accepted = section.picker.handleDrop(drop.urls)
        }
    }

    // One cell of the previews: the clip at the pack's scale, centred, or
    // nothing while there is no clip.
    component PreviewCell: Item {
        property var sprite
        width: 130
        height: 76
        clip: true
        SpritePreview {
            anchors.centerIn: parent
            width: implicitWidth
            height: implicitHeight
            sprite: parent.sprite
            pixelScale: section.picker.previewScale
            isSmooth: section.picker.previewIsSmooth
        }
    }

    // A titled colour picker without opacity: a swatch that asks for the
    // colour dialog on the current colour.
    component ColorWell: Row {
        id: well
        property string title
        property color color
        signal choose()
        spacing: 6
        height: 24
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: well.title
            textFormat: Text.PlainText
            font.family: Kit.fontFamily
            font.pixelSize: 12
            color: KitPalette.primary
        }
        T.Button {
            id: swatch
            objectName: well.objectName + "Swatch"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 34
            implicitHeight: 20
            background: Rectangle {
                radius: 5
                color: well.color
                border.width: 1
                border.color: KitPalette.hairline
                FocusRing { shown: swatch.visualFocus; radius: 8 }
            }
            onClicked: well.choose()
        }
    }
}
