import QtQuick
import Pelto.Choice
import Pelto.Onboarding

// The pet is on the desktop: a greeting by its name, five ways to play, and
// where to change it later; Back and Done at the bottom right.
StepPage {
    id: page

    readonly property MeetStep meet: step
    readonly property bool appeared: meet !== null && meet.hasAppeared

    StepScroller {
        objectName: "scroller"
        designWidth: page.designWidth
        designHeight: page.designHeight

        Item {
            id: area
            anchors.fill: parent
            anchors.leftMargin: 40
            anchors.rightMargin: 40
            anchors.topMargin: 40
            anchors.bottomMargin: 28

            Entrance {
                id: card
                objectName: "meetCard"
                width: 400
                height: cardContent.implicitHeight
                y: Math.max(0, (buttons.y - height) / 2)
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
                    width: parent.width
                    padding: 30
                    spacing: 22

                    Entrance {
                        width: 340
                        height: greeting.implicitHeight
                        isVisible: page.appeared
                        order: 1
                        reducesMotion: page.reducesMotion
                        Column {
                            id: greeting
                            width: 340
                            spacing: 8
                            Text {
                                objectName: "meetTitle"
                                width: parent.width
                                text: page.meet ? page.meet.title : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: Kit.fontFamily
                                font.pixelSize: 30
                                font.weight: Font.Bold
                                font.letterSpacing: -0.9
                                color: KitPalette.primary
                            }
                            Text {
                                width: parent.width
                                text: page.meet ? page.meet.introduction : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: Kit.fontFamily
                                font.pixelSize: 15
                                color: KitPalette.secondary
                            }
                        }
                    }

                    Column {
                        width: 340
                        spacing: 14
                        Repeater {
                            model: page.meet ? page.meet.tips : []
                            delegate: Entrance {
                                id: tip
                                required property var modelData
                                required property int index
                                objectName: "tip" + index
                                width: 340
                                height: tipRow.implicitHeight
                                isVisible: page.appeared
                                order: index + 2
                                reducesMotion: page.reducesMotion
                                Row {
                                    id: tipRow
                                    spacing: 12
                                    Item {
                                        width: 22
                                        height: tipTitle.implicitHeight
                                        Symbol {
                                            anchors.centerIn: parent
                                            width: 15
                                            height: 15
                                            name: tip.modelData.symbol
                                            color: KitPalette.accent
                                        }
                                    }
                                    Column {
                                        width: 340 - 22 - 12
                                        spacing: 2
                                        Text {
                                            id: tipTitle
                                            objectName: "tipTitle"
                                            width: parent.width
                                            text: tip.modelData.title
                                            textFormat: Text.PlainText
                                            font.family: Kit.fontFamily
                                            font.pixelSize: 13
                                            font.weight: Font.DemiBold
                                            color: KitPalette.primary
                                        }
                                        Text {
                                            width: parent.width
                                            text: tip.modelData.detail
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            font.family: Kit.fontFamily
                                            font.pixelSize: 13
                                            color: KitPalette.secondary
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Entrance {
                        width: 340
                        height: footnote.implicitHeight
                        isVisible: page.appeared
                        order: 7
                        reducesMotion: page.reducesMotion
                        Text {
                            id: footnote
                            width: 340
                            text: page.meet ? page.meet.footnote : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Kit.fontFamily
                            font.pixelSize: 12
                            color: KitPalette.secondary
                        }
                    }
                }
            }

            Entrance {
                id: buttons
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: buttonRow.implicitWidth
                height: buttonRow.implicitHeight
                isVisible: page.appeared
                order: 8
                reducesMotion: page.reducesMotion
                Row {
                    id: buttonRow
                    spacing: 10
                    BackButton {
                        objectName: "back"
                        anchors.verticalCenter: parent.verticalCenter
                        behind: page.behind
                        onClicked: page.meet.goBack()
                    }
                    PillButtonStyle {
                        id: done
                        objectName: "done"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Done"
                        contentItem: Item {
                            implicitWidth: Math.max(90 - done.leftPadding - done.rightPadding, doneLabel.implicitWidth)
                            implicitHeight: doneLabel.implicitHeight
                            Text {
                                id: doneLabel
                                anchors.centerIn: parent
                                text: done.text
                                textFormat: Text.PlainText
                                font: done.font
                                color: "white"
                            }
                        }
                        onClicked: page.meet.finish()
                    }
                }
            }
        }
    }
}
