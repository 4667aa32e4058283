import QtQuick
import Pelto.Choice

// The download card's ring: a frosted disc, a faint track, the accent arc from
// twelve o'clock clockwise, and in the middle the percentage, a checkmark once
// ready, or the no-connection mark after a failure.
Item {
    id: ring

    property DownloadCard card: null
    readonly property string phase: card ? card.phaseName : "downloading"
    property real fraction: card ? card.ringFraction : 0

    width: 64
    height: 64

    Behavior on fraction { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
    onFractionChanged: arc.requestPaint()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.18)
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const radius = width / 2 - 6 - 2.5
            context.lineWidth = 5
            context.strokeStyle = Qt.rgba(1, 1, 1, 0.25)
            context.beginPath()
            context.arc(width / 2, height / 2, radius, 0, 2 * Math.PI)
            context.stroke()
            if (ring.fraction <= 0) return
            context.strokeStyle = KitPalette.accent
            context.lineCap = "round"
            context.beginPath()
            context.arc(width / 2, height / 2, radius, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.min(1, ring.fraction))
            context.stroke()
        }
    }
    Text {
        objectName: "percent"
        anchors.centerIn: parent
        visible: ring.phase === "downloading"
        text: ring.card ? ring.card.percentText : ""
        textFormat: Text.PlainText
        color: "white"
        font.family: Kit.fontFamily
        font.pixelSize: 13
        font.bold: true
    }
    Symbol {
        objectName: "checkmark"
        anchors.centerIn: parent
        name: "checkmark"
        color: KitPalette.accent
        width: 20
        height: 20
        visible: ring.phase === "ready"
        scale: visible ? 1 : 0.00001
        opacity: visible ? 1 : 0
        Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
    }
    Symbol {
        objectName: "offline"
        anchors.centerIn: parent
        name: "wifi.exclamationmark"
        color: "white"
        width: 18
        height: 18
        visible: ring.phase === "failed"
    }
}
