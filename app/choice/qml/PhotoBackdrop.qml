import QtQuick
import Pelto.Choice

// The full-window photograph behind the picker and onboarding: sharp on the
// trailing side, blurred and veiled towards the leading edge (darkened in the
// dark look, lightened in the light one). Another `source` cross-fades in.
Item {
    id: backdrop

    // A local file path or file: URL; empty keeps what is shown.
    property string source: ""
    // The veil's strength at the leading edge; also widens the blur there.
    property real leadingDarkness: 0.5
    readonly property alias layers: layerList

    Behavior on leadingDarkness { NumberAnimation { duration: Kit.stepChange; easing.type: Easing.InOutQuad } }

    clip: true
    Accessible.ignored: true

    BackdropLayers {
        id: layerList
        leadingDarkness: backdrop.leadingDarkness
        dark: KitPalette.dark
    }

    property bool shown: false
    Component.onCompleted: { layerList.show(source, false); shown = true }
    onSourceChanged: if (shown) layerList.show(source, true)

    Rectangle {
        anchors.fill: parent
        color: KitPalette.window
    }

    Repeater {
        model: layerList
        delegate: Item {
            id: layer
            required property string source
            required property bool isShown
            width: backdrop.width
            height: backdrop.height
            opacity: isShown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 450; easing.type: Easing.InOutQuad } }

            // The photo, with its blurred copy over the leading part, fading
            // out towards the middle; both drawn on the CPU.
            PhotoImage {
                id: photo
                anchors.fill: parent
                source: layer.source
                blurRadius: layerList.blurRadius
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(KitPalette.window.r, KitPalette.window.g, KitPalette.window.b, 0.35) }
            GradientStop { position: 0.6; color: Qt.rgba(KitPalette.window.r, KitPalette.window.g, KitPalette.window.b, 0) }
        }
    }
    Rectangle {
        objectName: "veil"
        anchors.fill: parent
        readonly property color ink: layerList.veilColor
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(veil.ink.r, veil.ink.g, veil.ink.b, layerList.veilLeading) }
            GradientStop { position: 0.45; color: Qt.rgba(veil.ink.r, veil.ink.g, veil.ink.b, layerList.veilMiddle) }
            GradientStop { position: 0.72; color: Qt.rgba(veil.ink.r, veil.ink.g, veil.ink.b, 0) }
        }
        id: veil
    }
}
