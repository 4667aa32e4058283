import QtQuick
import Pelto.Choice
import Pelto.Onboarding

// The welcome: a glass card that names Pelto and says what it does, with
// "Get Started", over the parade of cats walking along the bottom.
StepPage {
    id: page

    readonly property WelcomeStep welcome: step
    readonly property bool appeared: welcome !== null && welcome.hasAppeared

    StepScroller {
        objectName: "scroller"
        designWidth: page.designWidth
        designHeight: page.designHeight

        Entrance {
            id: card
            objectName: "welcomeCard"
            x: 40
            // Centred in the room between the top inset and the parade.
            y: 28 + Math.max(0, (parade.y - 28 - height) / 2)
            width: 402
            height: cardContent.implicitHeight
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
                padding: 36

                Entrance {
                    width: 330
                    height: eyebrow.implicitHeight
                    isVisible: page.appeared
                    order: 0
                    reducesMotion: page.reducesMotion
                    Eyebrow { id: eyebrow; text: "Pelto" }
                }
                Item { width: 1; height: 10 }
                Entrance {
                    width: 330
                    height: title.implicitHeight
                    isVisible: page.appeared
                    order: 1
                    reducesMotion: page.reducesMotion
                    Text {
                        id: title
                        width: 330
                        text: "A little cat for your desktop"
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Kit.fontFamily
                        font.pixelSize: 40
                        font.weight: Font.Bold
                        font.letterSpacing: -1.2
                        color: KitPalette.primary
                    }
                }
                Item { width: 1; height: 14 }
                Entrance {
                    width: 330
                    height: blurb.implicitHeight
                    isVisible: page.appeared
                    order: 2
                    reducesMotion: page.reducesMotion
                    Text {
                        id: blurb
                        width: 330
                        text: "Hand-painted cats that stroll along your Dock and windows, nap when you step away, and ask to be petted."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.ceil(fontMetrics.lineSpacing) + 2
                        font.family: Kit.fontFamily
                        font.pixelSize: 15
                        color: KitPalette.secondary
                        FontMetrics { id: fontMetrics; font: blurb.font }
                    }
                }
                Item { width: 1; height: 28 }
                Entrance {
                    width: start.implicitWidth
                    height: start.implicitHeight
                    isVisible: page.appeared
                    order: 3
                    reducesMotion: page.reducesMotion

                    PillButtonStyle {
                        id: start
                        objectName: "getStarted"
                        text: "Get Started"
                        onClicked: page.welcome.getStarted()
                        contentItem: Item {
                            implicitWidth: Math.max(140, startLabel.implicitWidth)
                            implicitHeight: startLabel.implicitHeight
                            Row {
                                id: startLabel
                                anchors.centerIn: parent
                                spacing: 8
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: start.text
                                    textFormat: Text.PlainText
                                    font: start.font
                                    color: "white"
                                }
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 14
                                    height: 14
                                    name: "arrow.right"
                                    color: "white"
                                    transform: Translate {
                                        x: start.hovered && !page.reducesMotion ? 3 : 0
                                        Behavior on x { NumberAnimation { duration: Kit.hover; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        ParadeView {
            id: parade
            objectName: "parade"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            welcome: page.welcome
            reducesMotion: page.reducesMotion
            opacity: page.appeared ? 1 : 0
            Behavior on opacity {
                SequentialAnimation {
                    PauseAnimation { duration: 350 }
                    NumberAnimation { duration: 800; easing.type: Easing.OutQuad }
                }
            }
        }
    }
}
