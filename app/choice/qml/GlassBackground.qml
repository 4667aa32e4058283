import QtQuick
import Pelto.Choice

// A frosted panel: the PhotoBackdrop behind it (`behind`, an item that does not
// contain the panel) blurred and clipped to the rounded shape, then a light or
// dark fill and an inside rim. Behind anything else the panel is the fills
// alone, never a hole.
Item {
    id: glass

    property real radius: 22
    property Item behind: null

    readonly property bool dark: KitPalette.dark

    // The backdrop under the panel, blurred: a PhotoBackdrop's own blurred
    // photo, so it draws the same on the CPU as on a GPU.
    BackdropFrost {
        objectName: "frost"
        anchors.fill: parent
        radius: glass.radius
        area: glass.behind
        layers: glass.behind && glass.behind.layers ? glass.behind.layers : null
        windowColor: KitPalette.window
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
