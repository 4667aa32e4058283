import QtQuick
import QtQuick.Controls

// A step's content at the size the window rule gives it. In a window cut to a
// smaller screen it scrolls, and a control the keyboard moves to is brought
// into view; the backdrop behind stays still.
Flickable {
    id: scroller

    // The size the step is laid out for.
    property real designWidth: width
    property real designHeight: height

    anchors.fill: parent
    contentWidth: Math.max(width, designWidth)
    contentHeight: Math.max(height, designHeight)
    readonly property bool scrolls: contentHeight > height || contentWidth > width
    interactive: scrolls
    clip: scrolls
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
    ScrollBar.horizontal: ScrollBar { policy: scroller.contentWidth > scroller.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

    function reveal(item) {
        if (!scrolls || !item) return
        let inside = item.parent
        while (inside && inside !== contentItem) inside = inside.parent
        if (!inside) return
        const box = item.mapToItem(contentItem, 0, 0, item.width, item.height)
        const margin = 12
        if (box.y - margin < contentY) contentY = Math.max(0, box.y - margin)
        else if (box.y + box.height + margin > contentY + height)
            contentY = Math.min(contentHeight - height, box.y + box.height + margin - height)
        if (box.x - margin < contentX) contentX = Math.max(0, box.x - margin)
        else if (box.x + box.width + margin > contentX + width)
            contentX = Math.min(contentWidth - width, box.x + box.width + margin - width)
    }
    Connections {
        target: scroller.Window
        function onActiveFocusItemChanged() { scroller.reveal(scroller.Window.activeFocusItem) }
    }
}
