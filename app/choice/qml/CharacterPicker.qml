import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Pelto.Choice

// The "Choose a Character" window's content: the photo of the choice on show
// behind everything, the close button at the top left, the left panel with the slot or title, the species, the
// grid and the name, the caption and buttons at the bottom right, and the
// download card over all of it while a preview pack is installed. The rules
// are the picker state's; this draws them and passes the user's acts on.
//
// Escape and Return are bound here, on the root, so they work before any click.
Item {
    id: root

    required property PickerState picker
    // The photo section below the grid, shown while the state offers it; none
    // leaves the grid alone.
    property Component photoSection: Component {
        PhotoSection {
            picker: root.picker
            behind: backdrop
        }
    }
    property bool reducesMotion: Motion.reduced
    // Set once the window first shows; starts the entrances.
    property bool hasAppeared: false

    // A press on the background, for the host to move the window by.
    signal backgroundPressed()
    // The window's close button, for the host to close the window.
    signal closePressed()

    width: picker.windowWidth
    height: picker.windowHeight
    focus: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape) {
            event.accepted = root.picker.pressEscape()
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = root.picker.pressReturn()
        }
    }
    Component.onCompleted: Qt.callLater(() => root.hasAppeared = true)

    PhotoBackdrop {
        id: backdrop
        objectName: "backdrop"
        anchors.fill: parent
        source: root.picker.backdropPath
        leadingDarkness: 0.7
    }
    MouseArea {
        anchors.fill: parent
        onPressed: root.backgroundPressed()
    }

    // ---- The left panel ----
    Entrance {
        id: panelEntrance
        x: 22
        y: 32
        // The grid's columns, padded 18 on every side.
        width: root.picker.panelWidth + 36
        height: root.height - 32 - 20
        isVisible: root.hasAppeared
        order: 0
        reducesMotion: root.reducesMotion

        Item {
            objectName: "panel"
            width: panelEntrance.width
            height: panelEntrance.height

            GlassBackground {
                anchors.fill: parent
                radius: 22
                behind: backdrop
            }

            Column {
                id: top
                x: 18
                y: 18
                width: parent.width - 36
                spacing: 12

                Column {
                    objectName: "slotBlock"
                    visible: root.picker.showsSlotBlock
                    width: parent.width
                    spacing: 6
                    SegmentedPicker {
                        objectName: "slotPicker"
                        width: parent.width
                        label: qsTr("Cat")
                        segments: [qsTr("First Cat"), qsTr("Friend")]
                        currentIndex: root.picker.slot
                        onActivated: (index) => root.picker.slot = index
                    }
                    Text {
                        objectName: "slotHint"
                        width: parent.width
                        text: root.picker.slotHint
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Kit.fontFamily
                        font.pixelSize: 12
                        color: KitPalette.secondary
                    }
                }
                Text {
                    objectName: "title"
                    visible: !root.picker.showsSlotBlock
                    width: parent.width
                    text: qsTr("Choose your companion")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Kit.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    font.letterSpacing: -0.72
                    color: KitPalette.primary
                }
                SegmentedPicker {
                    objectName: "speciesPicker"
                    visible: root.picker.showsSpeciesPicker
                    width: parent.width
                    label: qsTr("Species")
                    segments: [qsTr("Cat"), qsTr("Dog")]
                    currentIndex: root.picker.species
                    onActivated: (index) => root.picker.species = index
                }
            }

            // The choices: the grid and the photo section, scrolled only when
            // they do not fit.
            Flickable {
                id: choices
                objectName: "choices"
                visible: root.picker.hasChoices
                x: 18
                y: top.y + top.height + 12
                width: parent.width - 36
                height: Math.max(0, bottom.y - 12 - y)
                contentWidth: width
                contentHeight: choiceColumn.height
                clip: contentHeight > height
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                // In the panel's padding, beside the cards rather than over them.
                ScrollBar.vertical: ScrollBar {
                    objectName: "choicesScrollBar"
                    parent: choices.parent
                    x: choices.x + choices.width + (18 - width) / 2
                    y: choices.y
                    width: 8
                    height: choices.height
                    padding: 1
                    policy: choices.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                Column {
                    id: choiceColumn
                    width: choices.width
                    spacing: 12

                    CatGrid {
                        id: grid
                        objectName: "grid"
                        width: parent.width
                        readonly property int rows: Math.ceil(root.picker.grid.count / Math.max(1, columns))
                        height: rows * (cardHeight + rowSpacing)
                        model: root.picker.grid
                        columns: root.picker.columns
                        selectedID: root.picker.selectedID
                        disabledPackID: root.picker.disabledPackID
                        isVisible: root.hasAppeared
                        reducesMotion: root.reducesMotion
                        viewTop: choices.contentY - y
                        viewHeight: choices.height
                        onSelect: (choiceID) => root.picker.selectChoiceID(choiceID)
                        onHoveredIDChanged: root.picker.hoveredID = hoveredID
                        onScrollRequested: (delta) => {
                            choices.contentY = Math.max(0, Math.min(choices.contentHeight - choices.height,
                                                                    choices.contentY + delta))
                        }
                    }
                    Loader {
                        id: photoLoader
                        objectName: "photoSection"
                        width: parent.width
                        active: root.picker.showsPhotoSection && root.photoSection !== null
                        sourceComponent: root.photoSection
                    }
                }

                // While scrolling, a newly selected card is brought to the
                // middle, and news of a photo into view after it: the user
                // acted on the photo last.
                Connections {
                    target: root.picker
                    function onChanged() {
                        choices.showFromTopOnSwitch()
                        choices.centreSelection()
                        choices.revealPhotoStatus()
                    }
                }
                // Another slot or species shows its list from the top; a
                // selection it brings back is then centred as any other.
                property int shownSlot: -1
                property int shownSpecies: -1
                Component.onCompleted: {
                    shownSlot = root.picker.slot
                    shownSpecies = root.picker.species
                    revealedStatus = root.picker.photoStatusText
                }
                function showFromTopOnSwitch() {
                    if (root.picker.slot === shownSlot && root.picker.species === shownSpecies) return
                    shownSlot = root.picker.slot
                    shownSpecies = root.picker.species
                    followsPhoto = false
                    contentY = 0
                    centredID = ""
                }
                // Set once, not bound: the handler above compares it with the
                // new text before moving it on.
                property string revealedStatus
                // The section stays in view as it grows with its news, until
                // the user scrolls: a binding, so the place follows every
                // change of the section's and the list's heights.
                property bool followsPhoto: false
                function revealPhotoStatus() {
                    if (root.picker.photoStatusText === revealedStatus) return
                    revealedStatus = root.picker.photoStatusText
                    followsPhoto = !root.picker.isPhotoIdle
                }
                Binding on contentY {
                    when: choices.followsPhoto && choices.interactive && photoLoader.item !== null
                    value: Math.max(0, Math.min(choices.contentHeight - choices.height,
                                                photoLoader.y + photoLoader.height - choices.height))
                    restoreMode: Binding.RestoreNone
                }
                onMovementStarted: followsPhoto = false
                property string centredID: root.picker.selectedID
                function centreSelection() {
                    if (root.picker.selectedID === centredID) return
                    centredID = root.picker.selectedID
                    if (!interactive || centredID === "") return
                    // Worked out from the card's place in the list: a card out
                    // of view is not made.
                    const top = grid.cardTopOf(centredID)
                    if (top < 0) return
                    const middle = grid.y + top + grid.cardHeight / 2
                    contentY = Math.max(0, Math.min(contentHeight - height, middle - height / 2))
                }
            }

            Column {
                objectName: "placeholder"
                visible: !root.picker.hasChoices
                anchors.centerIn: parent
                width: parent.width - 36
                spacing: 6
                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 36
                    height: 36
                    name: "pawprint"
                    color: KitPalette.secondary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("No Characters Yet")
                    textFormat: Text.PlainText
                    font.family: Kit.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    color: KitPalette.primary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.picker.placeholderText
                    textFormat: Text.PlainText
                    font.family: Kit.fontFamily
                    font.pixelSize: 13
                    color: KitPalette.secondary
                }
            }

            Column {
                id: bottom
                x: 18
                width: parent.width - 36
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 18
                spacing: 12

                T.TextField {
                    id: nameField
                    objectName: "name"
                    width: parent.width
                    implicitHeight: 28
                    leftPadding: 8
                    rightPadding: 8
                    verticalAlignment: TextInput.AlignVCenter
                    placeholderText: root.picker.namePrompt
                    placeholderTextColor: KitPalette.secondary
                    // The kept name drops the spaces typed around it: echoed
                    // while typing, it would eat a space before the next word.
                    Binding on text { value: root.picker.name; when: !nameField.activeFocus; restoreMode: Binding.RestoreNone }
                    onTextEdited: root.picker.name = text
                    selectByMouse: true
                    font.family: Kit.fontFamily
                    font.pixelSize: 13
                    color: KitPalette.primary
                    selectionColor: KitPalette.accent
                    Accessible.name: qsTr("Name")
                    background: Rectangle {
                        radius: 6
                        color: KitPalette.dark ? Qt.rgba(0, 0, 0, 0.25) : Qt.rgba(1, 1, 1, 0.7)
                        border.color: nameField.activeFocus ? KitPalette.accent : KitPalette.hairline
                        border.width: nameField.activeFocus ? 2 : 1
                        FocusRing { shown: Kit.keyboardFocus(nameField); radius: 9 }
                        // The template draws no prompt of its own.
                        Text {
                            objectName: "namePrompt"
                            x: nameField.leftPadding
                            width: parent.width - nameField.leftPadding - nameField.rightPadding
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            visible: nameField.length === 0 && nameField.preeditText === ""
                            text: nameField.placeholderText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: nameField.font
                            color: nameField.placeholderTextColor
                        }
                    }
                }
                Row {
                    objectName: "loadFailure"
                    visible: root.picker.loadFailed
                    width: parent.width
                    spacing: 6
                    Symbol {
                        width: 14
                        height: 14
                        name: "exclamationmark.triangle"
                        color: KitPalette.secondary
                    }
                    Text {
                        width: parent.width - 20
                        text: root.picker.loadFailedText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Kit.fontFamily
                        font.pixelSize: 12
                        color: KitPalette.secondary
                    }
                }
            }
        }
    }

    // ---- The right column: the caption and the buttons, at the bottom ----
    Column {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        width: Math.max(caption.width, buttons.width)
        spacing: 12

        PhotoCaption {
            id: caption
            objectName: "caption"
            anchors.right: parent.right
            captionID: root.picker.shownChoiceID
            title: root.picker.captionTitle
            detail: root.picker.choiceSubtitle
            behind: backdrop
        }
        Row {
            id: buttons
            objectName: "buttons"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            QuietButtonStyle {
                objectName: "cancel"
                visible: root.picker.showsCancel
                text: qsTr("Cancel")
                behind: backdrop
                onClicked: root.picker.cancel()
            }
            QuietButtonStyle {
                objectName: "removeFriend"
                visible: root.picker.showsRemoveFriend
                destructive: true
                text: qsTr("Remove Friend")
                behind: backdrop
                onClicked: root.picker.removeFriend()
            }
            PillButtonStyle {
                objectName: "confirm"
                text: root.picker.mainButtonTitle
                enabled: root.picker.canConfirm
                onClicked: root.picker.confirmChoice()
            }
        }
    }

    // ---- The download card, faded in and out over everything ----
    Loader {
        id: cardLayer
        objectName: "cardLayer"
        anchors.fill: parent
        active: false
        property DownloadCard card: null
        property bool shown: false
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
        onOpacityChanged: if (opacity === 0 && !shown) active = false
        sourceComponent: DownloadCardView {
            objectName: "downloadCard"
            card: cardLayer.card
            behind: backdrop
            reducesMotion: root.reducesMotion
        }
        function follow() {
            const card = root.picker.downloadCard
            if (card) {
                // A new card starts afresh, even while the last one fades out.
                active = false
                cardLayer.card = card
                active = true
                shown = true
            } else {
                shown = false
            }
        }
        Connections {
            target: root.picker
            function onDownloadCardChanged() { cardLayer.follow() }
        }
        Component.onCompleted: follow()
    }

    // Over everything, the download card too, as the window's own control.
    CloseButton {
        x: 8
        y: 8
        behind: backdrop
        onClicked: root.closePressed()
    }
}
