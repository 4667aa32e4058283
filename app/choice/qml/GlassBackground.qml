import QtQuick
import Qt5Compat.GraphicalEffects
import Pelto.Choice

// A frosted panel: what lies behind it (`behind`, an item that does not contain
// the panel) blurred and clipped to the rounded shape, then a light or dark
// fill and an inside rim. The software scene graph draws no shader effects, so
// there the panel is the fills alone, never a hole.
Item {
    id: glass

    property real radius: 22
    property Item behind: null

    readonly property bool blurs: behind !== null && GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool dark: KitPalette.dark

    ShaderEffectSource {
        id: behindPixels
        anchors.fill: parent
        visible: false
        sourceItem: glass.blurs ? glass.behind : null
        live: true
        // Re-evaluated when the panel moves or resizes.
        sourceRect: glass.blurs ? glass.mapToItem(glass.behind, 0, 0, glass.width + 0 * glass.x,
                                                   glass.height + 0 * glass.y) : Qt.rect(0, 0, 0, 0)
    }
    FastBlur {
        id: frosted
        anchors.fill: parent
        visible: false
        source: behindPixels
        radius: 40
    }
    Rectangle {
        id: shape
        anchors.fill: parent
        visible: false
        radius: glass.radius
        color: "white"
    }
    OpacityMask {
        anchors.fill: parent
        visible: glass.blurs
        source: frosted
        maskSource: shape
    }

    // The material's own tint, which keeps text readable over any photo.
    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: glass.dark ? Qt.rgba(0.11, 0.11, 0.11, 0.45) : Qt.rgba(0.98, 0.98, 0.98, 0.3)
    }
    Rectangle {
        objectName: "glassFill"
        anchors.fill: parent
        radius: glass.radius
        color: glass.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.55)
    }
    GlassBorder {
        anchors.fill: parent
        radius: glass.radius
        topColor: glass.dark ? Qt.rgba(1, 1, 1, 0.24) : KitPalette.hairline
        bottomColor: glass.dark ? Qt.rgba(1, 1, 1, 0.06) : KitPalette.hairline
    }
}
