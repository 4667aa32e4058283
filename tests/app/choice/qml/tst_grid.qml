import QtQuick
import QtTest
import Pelto.Choice

TestCase {
    name: "CatGrid"
    width: 924
    height: 600
    visible: true
    when: windowShown

    Component {
        id: gridComponent
        CatGrid {
            width: 600
            height: 400
            model: catGrid
            columns: 3
            isVisible: true
        }
    }

    SignalSpy { id: selections; signalName: "select" }

    function item(root, name) {
        if (root.objectName === name) return root
        for (let i = 0; i < root.children.length; ++i) {
            const found = item(root.children[i], name)
            if (found) return found
        }
        return null
    }

    function within(card, name) { return item(card.parent, name) }

    function test_disabledCardsAreDimmedAndIgnoreClicks() {
        const grid = createTemporaryObject(gridComponent, this, { disabledPackID: "realistic-cats" })
        selections.target = grid
        selections.clear()
        const ginger = item(grid, "card:realistic-cats/ginger")
        const snow = item(grid, "card:pixel-cats/snow")
        verify(ginger && snow)
        tryCompare(ginger.parent.parent, "shownOpacity", 1, 30000)

        compare(ginger.enabled, false)
        compare(item(ginger, "cardLabel").opacity, 0.4)
        compare(item(snow, "cardLabel").opacity, 1)
        mouseClick(ginger)
        compare(selections.count, 0)
        mouseClick(snow)
        compare(selections.count, 1)
        compare(selections.signalArguments[0][0], "pixel-cats/snow")
        compare(grid.selectedID, "", "the grid never selects by itself")

        tryCompare(item(ginger, "preview"), "clipCount", 5, 30000, "disabled cards still pose")
    }

    function test_selectionAndDownloadBadge() {
        const grid = createTemporaryObject(gridComponent, this, { selectedID: "realistic-cats-bengal/gold" })
        const bengal = item(grid, "card:realistic-cats-bengal/gold")
        const tuxedo = item(grid, "card:realistic-cats-tuxedo/classic")
        verify(bengal && tuxedo)
        compare(within(bengal, "downloadBadge").visible, true)
        compare(within(tuxedo, "downloadBadge").visible, false)
        compare(bengal.isSelected, true)
        compare(bengal.fill, KitPalette.accentWash)
        compare(tuxedo.fill, KitPalette.card)
        tryCompare(item(bengal, "checkMark"), "opacity", 1, 30000)
        compare(item(tuxedo, "checkMark").opacity, 0)
        compare(item(bengal, "cardChrome").border.color, KitPalette.accent)
    }

    function test_hoverNamesTheCardUnderThePointer() {
        const grid = createTemporaryObject(gridComponent, this, { disabledPackID: "realistic-cats" })
        const snow = item(grid, "card:pixel-cats/snow")
        const ginger = item(grid, "card:realistic-cats/ginger")
        tryCompare(snow.parent.parent, "shownOpacity", 1, 30000)
        mouseMove(snow, 10, 10)
        tryCompare(grid, "hoveredID", "pixel-cats/snow", 30000)
        mouseMove(ginger, 10, 10)
        tryCompare(grid, "hoveredID", "realistic-cats/ginger", 30000, "a disabled card still reports the pointer")
        compare(ginger.fill, KitPalette.card, "but shows no hover fill")
        mouseMove(grid, grid.width - 2, grid.height - 2)
        tryCompare(grid, "hoveredID", "", 30000)
    }
}
