import QtQuick
import Qt5Compat.GraphicalEffects
import Pelto.Choice

// The modal card over a window while a preview pack is installed: a dimming
// scrim, and on it a glass panel with the pack's photo and progress ring, its
// name, tagline and revealed facts, the status line and Cancel / Try Again.
// The card's controller holds every rule; this only draws it.
//
// The view copies what it shows from the controller, so that it can fade out
// after its owner has removed the controller.
Item {
    id: view

    property DownloadCard card: null
    property bool reducesMotion: Motion.reduced
    // What the glass blurs; see GlassBackground.
    property Item behind: null

    // ---- What is shown, copied from the controller ----
    property string phase: "downloading"
    property string packName: ""
    property string tagline: ""
    property string photoPath: ""
    property string eyebrow: ""
    property string statusText: ""
    property string statusKey: ""
    ListModel { id: factList }
    property bool showsCancel: true
    property bool showsTryAgain: false
    property bool hasAppeared: false

    function copyFromCard() {
        if (!card) return
        phase = card.phaseName
        packName = card.packName
        tagline = card.tagline
        photoPath = card.photoPath
        eyebrow = card.eyebrow
        statusText = card.statusText
        statusKey = card.statusKey
        const facts = card.shownFactTexts
        // Revealed facts only ever grow; each new row animates in alone.
        for (let i = factList.count; i < facts.length; ++i) factList.append({ "fact": facts[i] })
        showsCancel = card.showsCancel
        showsTryAgain = card.showsTryAgain
        hasAppeared = card.hasAppeared
    }
    onCardChanged: copyFromCard()
    Connections {
        target: view.card
        function onPhaseChanged() { view.copyFromCard() }
        function onShownFactsChanged() { view.copyFromCard() }
        function onChoreChanged() { view.copyFromCard() }
        function onStatusChanged() { view.copyFromCard() }
        function onHasAppearedChanged() { view.copyFromCard() }
    }
    Component.onCompleted: copyFromCard()
    // The card counts as shown, and its download and facts start, once a
    // frame that holds it is drawn: a slow first frame does not eat into the
    // time the downloading state shows.
    Connections {
        target: view.card && !view.card.hasAppeared ? view.Window.window : null
        function onAfterAnimating() { Qt.callLater(view.appear) }
    }
    function appear() {
        if (card) card.appear()
    }

    Accessible.role: Accessible.Dialog
    Accessible.name: card ? card.accessibleName : ""

    // Takes every click, so nothing behind the card reacts.
    MouseArea {
        objectName: "scrim"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.32)
        }
    }

    Item {
        id: panel
        objectName: "panel"
        width: 620
        height: 340
        anchors.centerIn: parent
        opacity: view.hasAppeared ? 1 : 0
        scale: view.hasAppeared || view.reducesMotion ? 1 : 0.96
        Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
        Behavior on scale { NumberAnimation { duration: 400; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }

        GlassBackground {
            anchors.fill: parent
            radius: 22
            behind: view.behind
        }

        // The photo column, its leading corners rounded with the panel's.
        Item {
            id: photoColumn
            objectName: "photoColumn"
            width: 270
            height: parent.height
            Accessible.ignored: true

            PhotoImage {
                id: photo
                objectName: "photo"
                anchors.fill: parent
                source: view.photoPath
                visible: false
            }
            Rectangle {
                id: photoShape
                anchors.fill: parent
                visible: false
                radius: 22
                // Only the leading corners round: the trailing edge meets the text.
                Rectangle { x: parent.width - 22; width: 22; height: parent.height }
            }
            OpacityMask {
                anchors.fill: parent
                source: photo
                maskSource: photoShape
                visible: photo.loaded && GraphicsInfo.api !== GraphicsInfo.Software
            }
            // The software scene graph draws no masks: a plain clipped photo.
            Item {
                anchors.fill: parent
                clip: true
                visible: photo.loaded && GraphicsInfo.api === GraphicsInfo.Software
                PhotoImage {
                    anchors.fill: parent
                    source: visible ? view.photoPath : ""
                }
            }

            DownloadProgressRing {
                objectName: "ring"
                card: view.card
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 16
            }
        }

        Item {
            id: textColumn
            anchors.left: photoColumn.right
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 26

            // What does not fit above the status line is cut off rather
            // than drawn over it.
            Item {
                anchors.top: parent.top
                anchors.bottom: footer.top
                anchors.bottomMargin: 12
                width: parent.width
                clip: true

                Column {
                    id: heading
                    width: parent.width

                    Eyebrow {
                        objectName: "eyebrow"
                        width: parent.width
                        text: view.eyebrow
                    }
                    Item { width: 1; height: 8 }
                    Text {
                        objectName: "packName"
                        width: parent.width
                        text: view.packName
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Kit.fontFamily
                        font.pixelSize: 28
                        font.weight: Font.Bold
                        font.letterSpacing: -0.84
                        color: KitPalette.primary
                    }
                    Item { width: 1; height: 4; visible: view.tagline !== "" }
                    Text {
                        objectName: "tagline"
                        width: parent.width
                        visible: view.tagline !== ""
                        text: view.tagline
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Kit.fontFamily
                        font.pixelSize: 14
                        color: KitPalette.secondary
                    }
                    Item { width: 1; height: 18 }
                    Column {
                        objectName: "facts"
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: factList
                            delegate: FactRow {
                                objectName: "fact"
                                required property string fact
                                width: parent.width
                                text: fact
                            }
                        }
                    }
                }
            }

            Column {
                id: footer
                width: parent.width
                anchors.bottom: parent.bottom
                spacing: 12

                Item {
                    id: statusLine
                    width: parent.width
                    height: Math.max(statusA.implicitHeight, statusB.implicitHeight)
                    // Which of the two texts holds the current line.
                    property int front: 0
                    property string shownKey: ""
                    function show() {
                        if (view.statusKey === shownKey) {
                            (front === 0 ? statusA : statusB).text = view.statusText
                            return
                        }
                        const first = shownKey === ""
                        shownKey = view.statusKey
                        const outgoing = front === 0 ? statusA : statusB
                        front = 1 - front
                        const incoming = front === 0 ? statusA : statusB
                        incoming.text = view.statusText
                        if (first) {
                            incoming.progress = 1
                            return
                        }
                        incoming.progress = 0
                        outgoing.animateTo(0)
                        incoming.animateTo(1)
                    }
                    Connections {
                        target: view
                        // The key and the text change together: act once both have.
                        function onStatusKeyChanged() { Qt.callLater(statusLine.show) }
                        function onStatusTextChanged() { Qt.callLater(statusLine.show) }
                    }
                    Component.onCompleted: show()

                    StatusText { id: statusA; objectName: "statusA" }
                    StatusText { id: statusB; objectName: "statusB" }
                }

                Row {
                    objectName: "buttons"
                    height: Math.max(38, implicitHeight)
                    spacing: 10
                    QuietButtonStyle {
                        objectName: "cancel"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.showsCancel
                        text: qsTr("Cancel")
                        behind: view.behind
                        onClicked: if (view.card) view.card.pressCancel()
                    }
                    PillButtonStyle {
                        objectName: "tryAgain"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.showsTryAgain
                        text: qsTr("Try Again")
                        onClicked: if (view.card) view.card.tryAgain()
                    }
                }
            }
        }
    }

    // One line of the status, blurred and faded in or out.
    component StatusText: Text {
        id: line
        property real progress: 0
        function animateTo(value) { fade.to = value; fade.restart() }
        width: parent.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Kit.fontFamily
        font.pixelSize: 12
        color: KitPalette.secondary
        opacity: progress
        visible: progress > 0
        layer.enabled: progress > 0.01 && progress < 0.99 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: FastBlur { radius: (1 - line.progress) * 8 }
        NumberAnimation on progress {
            id: fade
            running: false
            duration: 350
            easing.type: Easing.Bezier
            easing.bezierCurve: Kit.curve
        }
    }

    // A revealed fact: a paw, then the text, rising 6 px into place.
    component FactRow: Item {
        id: row
        property alias text: factText.text
        property real progress: 0
        implicitHeight: factText.implicitHeight
        height: implicitHeight
        opacity: progress
        transform: Translate { y: view.reducesMotion ? 0 : (1 - row.progress) * 6 }
        layer.enabled: !view.reducesMotion && progress > 0.01 && progress < 0.99
                       && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: FastBlur { radius: (1 - row.progress) * 8 }
        NumberAnimation on progress {
            to: 1
            duration: 500
            easing.type: Easing.Bezier
            easing.bezierCurve: Kit.curve
        }

        Symbol {
            y: Math.max(0, factText.baselineOffset - height)
            width: 10
            height: 10
            name: "pawprint"
            color: KitPalette.accent
        }
        Text {
            id: factText
            x: 19
            width: row.width - x
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Kit.fontFamily
            font.pixelSize: 13
            color: KitPalette.primary
        }
    }
}
