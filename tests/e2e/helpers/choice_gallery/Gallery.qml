import QtQuick
import Pelto.Choice

// The kit laid out the way the picker will use it: the photo backdrop, a glass
// panel with the kit's pieces on the left, the character grid on the right and
// the caption of the choice in focus over the photo.
Item {
    id: gallery

    required property CatGridModel grid
    required property int columns
    required property string selectedID
    required property string photo
    required property string captionID
    required property string captionTitle
    required property string captionDetail

    property bool entered: false
    readonly property string focusID: cards.hoveredID !== "" ? cards.hoveredID
                                      : (selectedID !== "" ? selectedID : captionID)

    PhotoBackdrop {
        id: backdrop
        anchors.fill: parent
        source: gallery.photo
        leadingDarkness: 0.55
    }

    GlassBackground {
        id: panel
        objectName: "panel"
        x: 24
        y: 24
        width: 268
        height: gallery.height - 48
        radius: 22
        behind: backdrop
    }

    Entrance {
        isVisible: gallery.entered
        order: 0
        x: panel.x
        y: panel.y
        width: panel.width
        height: panel.height

        Column {
            x: 22
            y: 24
            width: parent.width - 44
            spacing: 14

            Eyebrow { text: "Design kit" }
            Text {
                width: parent.width
                text: "Choose a Character"
                wrapMode: Text.Wrap
                font.family: Kit.fontFamily
                font.pixelSize: 24
                font.weight: Font.Bold
                font.letterSpacing: -0.6
                color: KitPalette.primary
            }
            StepIndicator { step: "choose" }
            SpritePreview {
                objectName: "kitPreview"
                anchors.horizontalCenter: parent.horizontalCenter
                width: implicitWidth
                height: implicitHeight
            }
            PillButtonStyle { text: "Choose" }
            PillButtonStyle { text: "Unavailable"; enabled: false }
            Row {
                spacing: 8
                QuietButtonStyle { text: "Cancel"; behind: backdrop }
                QuietButtonStyle { text: "Remove"; destructive: true; behind: backdrop }
            }
            BackButton { behind: backdrop }
        }
    }

    CatGrid {
        id: cards
        objectName: "grid"
        x: panel.x + panel.width + 24
        y: 24
        width: gallery.width - x - 24
        height: gallery.height - 24 - caption.height - 36
        model: gallery.grid
        columns: gallery.columns
        selectedID: gallery.selectedID
        isVisible: gallery.entered
    }

    PhotoCaption {
        id: caption
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        captionID: gallery.focusID
        title: gallery.captionTitle
        detail: gallery.captionDetail
        behind: backdrop
    }

    Component.onCompleted: entered = true
}
