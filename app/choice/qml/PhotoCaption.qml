import QtQuick
import Qt5Compat.GraphicalEffects
import Pelto.Choice

// A small glass card with a title and a line of detail, laid over a backdrop
// photo. A new `captionID` blurs the old text out and the new text in; a new
// title under the same id just changes. Without an id only the glass remains.
Item {
    id: caption

    property string captionID: ""
    property string title: ""
    property string detail: ""
    // What the glass blurs; see GlassBackground.
    property Item behind: null

    readonly property StepShift leaving: StepShift { x: 0; blur: 4; opacity: 0 }
    readonly property StepShift resting: StepShift { x: 0; blur: 0; opacity: 1 }

    // Which of the two stacks holds the current text.
    property int front: 0
    readonly property Item frontStack: front === 0 ? stackA : stackB

    implicitWidth: (captionID === "" ? 0 : frontStack.implicitWidth) + 32
    implicitHeight: (captionID === "" ? 0 : frontStack.implicitHeight) + 22
    width: implicitWidth
    height: implicitHeight
    Behavior on implicitWidth { NumberAnimation { duration: Kit.caption; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
    Behavior on implicitHeight { NumberAnimation { duration: Kit.caption; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }

    Accessible.ignored: true

    // The id whose text is shown; the first one appears without a transition.
    property string shownID: ""
    property bool ready: false
    Component.onCompleted: {
        shownID = captionID
        front = 0
        stackA.take(captionID, title, detail)
        stackA.progress = 1
        ready = true
    }
    // Callers bind id, title and detail from one choice, and those bindings
    // settle in any order: act once they all have.
    onCaptionIDChanged: if (ready) Qt.callLater(switchText)
    onTitleChanged: if (ready) Qt.callLater(syncText)
    onDetailChanged: if (ready) Qt.callLater(syncText)

    function syncText() {
        if (captionID !== shownID) return  // a switch is on its way and takes the new text
        frontStack.titleText = title
        frontStack.detailText = detail
    }
    function switchText() {
        if (captionID === shownID) return
        shownID = captionID
        const outgoing = frontStack
        front = 1 - front
        frontStack.take(captionID, title, detail)
        outgoing.animateTo(0)
        frontStack.animateTo(captionID === "" ? 0 : 1)
    }

    GlassBackground {
        anchors.fill: parent
        radius: 14
        behind: caption.behind
    }

    component CaptionStack: Column {
        id: stack
        property string titleText
        property string detailText
        property real progress: 0
        function take(id, title, detail) { titleText = title; detailText = detail; progress = 0 }
        function animateTo(value) { fade.to = value; fade.restart() }

        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.top: parent.top
        anchors.topMargin: 11
        spacing: 3
        opacity: caption.leaving.opacity + (caption.resting.opacity - caption.leaving.opacity) * progress
        visible: opacity > 0 && caption.captionID !== ""
        transform: Translate { x: caption.leaving.x * (1 - stack.progress) }
        layer.enabled: progress < 0.99 && progress > 0.01 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: FastBlur { radius: (caption.leaving.blur + (caption.resting.blur - caption.leaving.blur) * stack.progress) * 2 }

        NumberAnimation on progress {
            id: fade
            running: false
            duration: Kit.caption
            easing.type: Easing.Bezier
            easing.bezierCurve: Kit.curve
        }

        Text {
            anchors.right: parent.right
            width: Math.min(implicitWidth, 280)
            text: stack.titleText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
            font.family: Kit.fontFamily
            font.pixelSize: 20
            font.weight: Font.Bold
            font.letterSpacing: -0.6
            color: KitPalette.primary
        }
        Text {
            anchors.right: parent.right
            width: Math.min(implicitWidth, 280)
            text: stack.detailText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
            font.family: Kit.fontFamily
            font.pixelSize: 13
            color: KitPalette.secondary
        }
    }

    CaptionStack { id: stackA; objectName: "captionStackA" }
    CaptionStack { id: stackB; objectName: "captionStackB" }
}
