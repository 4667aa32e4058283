import QtQuick
import QtQuick.Controls
import Pelto.Choice
import Pelto.Onboarding

// The first character: the grid of one species on a glass card at the left
// with the name field, the caption of the card in focus over its photo at the
// bottom right with Back and Continue, and the download card over everything
// while a preview pack is installed.
StepPage {
    id: page

    readonly property ChooseStep choose: step
    readonly property bool appeared: choose !== null && choose.hasAppeared

    Binding {
        target: page.choose
        property: "hoveredID"
        value: grid.hoveredID
        when: page.choose !== null
    }

    StepScroller {
        objectName: "scroller"
        designWidth: page.designWidth
        designHeight: page.designHeight

        Item {
            id: area
            anchors.fill: parent
            anchors.topMargin: 32
            anchors.leftMargin: 22
            anchors.rightMargin: 22
            anchors.bottomMargin: 20

            Entrance {
                id: card
                objectName: "chooseCard"
                width: page.choose.panelWidth + 36
                height: area.height
                isVisible: page.appeared
                order: 0
                reducesMotion: page.reducesMotion

                GlassBackground {
                    anchors.fill: parent
                    radius: 22
                    behind: page.behind
                }

                Column {
                    id: cardContent
                    x: 18
                    y: 18
                    width: page.choose.panelWidth
                    height: parent.height - 36
                    spacing: 12

                    Entrance {
                        id: header
                        width: parent.width
                        height: headerColumn.implicitHeight
                        isVisible: page.appeared
                        order: 0
                        reducesMotion: page.reducesMotion
                        Column {
                            id: headerColumn
                            width: parent.width
                            spacing: 4
                            Text {
                                width: parent.width
                                text: "Choose your companion"
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: Kit.fontFamily
                                font.pixelSize: 24
                                font.weight: Font.Bold
                                font.letterSpacing: -0.72
                                color: KitPalette.primary
                            }
                            Text {
                                width: parent.width
                                text: "Each one has its own personality."
                                textFormat: Text.PlainText
                                font.family: Kit.fontFamily
                                font.pixelSize: 13
                                color: KitPalette.secondary
                            }
                        }
                    }

                    CatGrid {
                        id: grid
                        objectName: "grid"
                        width: parent.width
                        height: parent.height - header.height - nameEntrance.height - (notice.visible ? notice.height + 12 : 0) - 24
                        model: page.choose.grid
                        columns: page.choose.columns
                        selectedID: page.choose.selectedID
                        isVisible: page.appeared
                        reducesMotion: page.reducesMotion
                        onSelect: (choiceID) => page.choose.select(choiceID)
                    }

                    Entrance {
                        id: nameEntrance
                        width: parent.width
                        height: nameField.implicitHeight
                        isVisible: page.appeared
                        order: 10
                        reducesMotion: page.reducesMotion
                        TextField {
                            id: nameField
                            objectName: "nameField"
                            width: parent.width
                            placeholderText: "Name (optional)"
                            Accessible.name: "Name"
                            // The kept name drops the spaces typed around it:
                            // echoed while typing, it would eat a space.
                            Binding on text { value: page.choose.name; when: !nameField.activeFocus; restoreMode: Binding.RestoreNone }
                            font.family: Kit.fontFamily
                            font.pixelSize: 13
                            palette.highlight: KitPalette.accent
                            onTextEdited: page.choose.name = text
                            FocusRing { shown: Kit.keyboardFocus(nameField); radius: 6 }
                        }
                    }

                    Row {
                        id: notice
                        objectName: "loadFailed"
                        visible: page.choose.loadFailed
                        width: parent.width
                        spacing: 6
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            name: "exclamationmark.triangle"
                            color: KitPalette.secondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 20
                            text: "This cat couldn't be loaded. Choose another."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Kit.fontFamily
                            font.pixelSize: 12
                            color: KitPalette.secondary
                        }
                    }
                }
            }

            Column {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 12

                Entrance {
                    anchors.right: parent.right
                    width: caption.width
                    height: caption.height
                    isVisible: page.appeared
                    order: 4
                    reducesMotion: page.reducesMotion
                    PhotoCaption {
                        id: caption
                        captionID: page.choose.focusedID
                        title: page.choose.captionTitle
                        detail: page.choose.captionDetail
                        behind: page.behind
                    }
                }

                Entrance {
                    anchors.right: parent.right
                    width: buttonRow.implicitWidth
                    height: buttonRow.implicitHeight
                    isVisible: page.appeared
                    order: 5
                    reducesMotion: page.reducesMotion
                    Row {
                        id: buttonRow
                        spacing: 10
                        BackButton {
                            objectName: "back"
                            anchors.verticalCenter: parent.verticalCenter
                            behind: page.behind
                            onClicked: page.choose.goBack()
                        }
                        PillButtonStyle {
                            id: proceed
                            objectName: "continue"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Continue"
                            enabled: page.choose.canContinue
                            onClicked: page.choose.commit()
                            contentItem: Row {
                                spacing: 6
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: proceed.text
                                    textFormat: Text.PlainText
                                    font: proceed.font
                                    color: "white"
                                }
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 14
                                    height: 14
                                    name: "arrow.right"
                                    color: "white"
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The download card, faded in and out over the whole step while a preview
    // pack installs.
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
            behind: page.behind
            reducesMotion: page.reducesMotion
        }
        function follow() {
            const card = page.choose ? page.choose.downloadCard : null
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
            target: page.choose
            function onDownloadCardChanged() { cardLayer.follow() }
        }
        Component.onCompleted: follow()
    }
}
