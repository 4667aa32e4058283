import QtQuick
import QtQuick.Controls
import Pelto.Choice

// The cards to choose a character from, in `columns` columns, each posing in
// its own rhythm. The grid never selects by itself: a click raises select(id),
// and the caller passes the id back as selectedID. hoveredID names the card
// under the pointer (empty for none) for the caller to show elsewhere.
//
// The grid is one stop of the Tab chain: the selected card, else the one the
// keyboard was last on. The arrow keys move the focus from card to card.
//
// Inside a Flickable that scrolls the grid as a whole (the grid as tall as all
// its rows), the owner names the part in view with viewTop and viewHeight:
// cards are made only for the rows there, however many choices there are, and
// a card the keyboard moves to outside it asks the owner to scroll.
Item {
    id: catGrid

    property CatGridModel model: null
    property int columns: 2
    property string selectedID: ""
    property string disabledPackID: ""
    // False when the enclosing view is built; set once after it appeared.
    property bool isVisible: false
    property bool reducesMotion: Motion.reduced
    readonly property alias hoveredID: tracker.hoveredID
    // The part of the grid in view, in the grid's own coordinates; a negative
    // height leaves the grid to scroll by itself within its own height.
    property real viewTop: 0
    property real viewHeight: -1

    readonly property real cardHeight: 4 + 66 + 3 + 2 + titleMetrics.height + 7
    readonly property real columnSpacing: 8
    readonly property real rowSpacing: 7

    signal select(string choiceID)
    // The owner's Flickable moves by `delta` to bring a card into view.
    signal scrollRequested(real delta)
    // Where the selected card is, while one of the grid's is; -1 otherwise.
    property int selectedIndex: -1

    // Moves the keyboard focus `step` cards on from `from`, past disabled
    // ones; at the grid's edge it stays. The arrow keys are the grid's either way.
    function moveFocus(from, step) {
        for (let to = from + step; to >= 0 && to < view.count; to += step) {
            view.currentIndex = to
            if (view.currentItem && view.currentItem.takeFocus()) {
                if (view.followsView) {
                    const top = cardTop(to)
                    const bottom = top + cardHeight
                    if (top < view.shownTop) scrollRequested(top - view.shownTop)
                    else if (bottom > view.shownTop + viewHeight) scrollRequested(bottom - view.shownTop - viewHeight)
                } else {
                    view.positionViewAtIndex(to, GridView.Contain)
                }
                return
            }
        }
        view.currentIndex = from
    }

    // The top of the card at `index` in the grid; of `choiceID`'s card, -1 for
    // an id not in the grid.
    function cardTop(index) { return Math.floor(index / Math.max(1, columns)) * view.cellHeight }
    function cardTopOf(choiceID) {
        const index = model ? model.indexOf(choiceID) : -1
        return index < 0 ? -1 : cardTop(index)
    }

    HoverTracker { id: tracker }

    TextMetrics {
        id: titleMetrics
        font.family: Kit.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        text: "Ag"
    }

    GridView {
        id: view
        objectName: "cards"

        // Following the owner's view, the grid's rows in view and no more.
        readonly property bool followsView: catGrid.viewHeight >= 0
        readonly property real shownTop: followsView ? Math.max(0, Math.min(catGrid.viewTop, catGrid.height)) : 0
        readonly property real shownBottom: followsView
            ? Math.max(shownTop, Math.min(catGrid.height, catGrid.viewTop + catGrid.viewHeight)) : catGrid.height

        y: shownTop
        // The last column's spacing lies outside the grid, so columns are equal.
        width: catGrid.width + catGrid.columnSpacing
        height: shownBottom - shownTop
        cellWidth: width / Math.max(1, catGrid.columns)
        cellHeight: catGrid.cardHeight + catGrid.rowSpacing
        model: catGrid.model
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        // Only the owner scrolls a grid that follows its view.
        highlightFollowsCurrentItem: !followsView
        interactive: !followsView && contentHeight > height
        // The view resets its place when the list changes; following the
        // owner, it goes back to the rows in view.
        onContentYChanged: keepToShownRows()
        onShownTopChanged: keepToShownRows()
        onOriginYChanged: keepToShownRows()
        function keepToShownRows() {
            if (followsView && Math.abs(contentY - (originY + shownTop)) > 0.5) contentY = originY + shownTop
        }
        // Following the owner's view, the selected card is the view's current
        // one, so it is made wherever it lies and stays the grid's stop in the
        // Tab chain.
        Connections {
            target: catGrid
            function onSelectedIDChanged() { view.followSelection() }
            function onModelChanged() { view.followSelection() }
        }
        Connections {
            target: catGrid.model
            function onModelReset() { view.followSelection() }
        }
        Component.onCompleted: followSelection()
        function followSelection() {
            if (!followsView) return
            const index = catGrid.model && catGrid.selectedID !== "" ? catGrid.model.indexOf(catGrid.selectedID) : -1
            if (index >= 0) currentIndex = index
        }
        ScrollBar.vertical: ScrollBar { policy: view.followsView ? ScrollBar.AlwaysOff : ScrollBar.AsNeeded }

        delegate: Item {
            id: cell

            required property int index
            required property string choiceID
            required property string packID
            required property string title
            required property string subtitle
            required property bool isPreview
            required property bool isSmooth

            readonly property bool isSelected: catGrid.selectedID !== "" && catGrid.selectedID === choiceID
            readonly property bool isDisabled: catGrid.disabledPackID !== "" && catGrid.disabledPackID === packID

            width: view.cellWidth
            height: view.cellHeight

            function takeFocus() {
                if (!card.enabled) return false
                card.forceActiveFocus(Qt.TabFocusReason)
                return true
            }
            onIsSelectedChanged: catGrid.selectedIndex = isSelected ? index : (catGrid.selectedIndex === index ? -1 : catGrid.selectedIndex)
            Component.onCompleted: if (isSelected) catGrid.selectedIndex = index
            Component.onDestruction: if (catGrid.selectedIndex === index) catGrid.selectedIndex = -1

            Entrance {
                objectName: "entrance"
                width: cell.width - catGrid.columnSpacing
                height: catGrid.cardHeight
                isVisible: catGrid.isVisible
                order: cell.index + 1
                reducesMotion: catGrid.reducesMotion

                HoverHandler {
                    onHoveredChanged: hovered ? tracker.enter(cell.choiceID) : tracker.leave(cell.choiceID)
                }

                CatCardStyle {
                    id: card
                    objectName: "card:" + cell.choiceID
                    anchors.fill: parent
                    isSelected: cell.isSelected
                    enabled: !cell.isDisabled
                    onClicked: catGrid.select(cell.choiceID)
                    focusPolicy: cell.index === (catGrid.selectedIndex >= 0 ? catGrid.selectedIndex : view.currentIndex)
                                 ? Qt.StrongFocus : Qt.ClickFocus
                    onActiveFocusChanged: if (activeFocus) view.currentIndex = cell.index
                    Keys.onPressed: (event) => {
                        const step = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1
                                   : event.key === Qt.Key_Up ? -catGrid.columns : event.key === Qt.Key_Down ? catGrid.columns : 0
                        if (step === 0) return
                        catGrid.moveFocus(cell.index, step)
                        event.accepted = true
                    }

                    Accessible.role: Accessible.Button
                    Accessible.name: cell.title
                    Accessible.description: cell.subtitle
                    Accessible.selected: cell.isSelected

                    contentItem: Column {
                        objectName: "cardLabel"
                        topPadding: 4
                        bottomPadding: 7
                        spacing: 2
                        opacity: cell.isDisabled ? 0.4 : 1

                        PoseCycle {
                            objectName: "preview"
                            width: parent.width
                            height: 66
                            grid: catGrid.model
                            choiceID: cell.choiceID
                            offset: cell.index * 2.6
                            isSmooth: cell.isSmooth
                            reducesMotion: catGrid.reducesMotion
                        }
                        Item { width: 1; height: 3 }
                        Text {
                            width: parent.width
                            leftPadding: 6
                            rightPadding: 6
                            text: cell.title
                            textFormat: Text.PlainText
                            font: titleMetrics.font
                            color: KitPalette.primary
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }

                Symbol {
                    objectName: "downloadBadge"
                    visible: cell.isPreview
                    x: 6
                    y: 6
                    width: 12
                    height: 12
                    name: "arrow.down.circle"
                    color: KitPalette.secondary
                    Accessible.ignored: true
                    HoverHandler { id: badgeHover }
                    ToolTip.visible: badgeHover.hovered
                    ToolTip.delay: 500
                    ToolTip.text: qsTr("Downloads when you choose this cat")
                }
            }
        }
    }
}
