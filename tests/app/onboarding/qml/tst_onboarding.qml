import QtQuick
import QtTest
import Pelto.Onboarding

// The window's Return key and its step changes, on the software scene graph.
Item {
    id: host
    width: 924
    height: 600

    Component {
        id: windowComponent
        OnboardingWindow {}
    }

    TestCase {
        name: "Onboarding"
        when: windowShown

        function open(step, reducesMotion) {
            const window = createTemporaryObject(windowComponent, host, { flow: flows.make(step), reducesMotion: reducesMotion })
            verify(window)
            // As a new window's root does, whatever the last test's had.
            window.forceActiveFocus()
            return window
        }

        function test_returnPressesEachStepsDefaultButton() {
            const window = open("welcome", false)
            compare(window.flow.step, "welcome")
            // Before any click anywhere in the window.
            keyClick(Qt.Key_Return)
            compare(window.flow.step, "choose")
            keyClick(Qt.Key_Return)  // nothing selected: Continue is off
            compare(window.flow.step, "choose")
            // A click on a card, and the key still reaches the window.
            const step = window.flow.currentStep
            tryVerify(function() { return findChild(window, "card:" + step.focusedID) !== null })
            const card = findChild(window, "card:" + step.focusedID)
            tryVerify(function() { return card.width > 0 && card.opacity > 0 })
            mouseClick(card)
            compare(step.selectedID, step.focusedID)
            keyClick(Qt.Key_Enter)
            compare(window.flow.step, "meet")
            const before = flows.closes
            keyClick(Qt.Key_Return)
            tryCompare(flows, "closes", before + 1)
        }

        // Follows one page through its way in, or out: the furthest it was
        // shifted and blurred, and the faintest it was.
        function watch(page) {
            const seen = { shift: Math.abs(page.shift), blur: page.blur, opacity: page.opacity }
            const note = function() {
                seen.shift = Math.max(seen.shift, Math.abs(page.shift))
                seen.blur = Math.max(seen.blur, page.blur)
                seen.opacity = Math.min(seen.opacity, page.opacity)
            }
            page.shiftChanged.connect(note)
            page.blurChanged.connect(note)
            page.opacityChanged.connect(note)
            return seen
        }

        function stepOnce(reducesMotion) {
            const window = open("welcome", reducesMotion)
            const old = window.currentPage
            const leaving = watch(old)
            let entering = null
            // Watched from the moment it exists, before it starts to move.
            window.currentPageChanged.connect(function() { if (!entering) entering = watch(window.currentPage) })
            keyClick(Qt.Key_Return)
            const page = window.currentPage
            verify(page !== old)
            verify(entering)
            tryCompare(page, "opacity", 1)
            tryVerify(function() { return page.shift === 0 && page.blur === 0 })
            tryVerify(function() { return leaving.opacity === 0 })
            return { entering: entering, leaving: leaving }
        }

        function test_stepsSlideInFromTheRightAndOutToTheLeft() {
            const seen = stepOnce(false)
            compare(seen.entering.shift, 32)
            compare(seen.entering.blur, 6)
            compare(seen.entering.opacity, 0)
            verify(seen.leaving.shift > 0)
        }

        function test_reducedMotionOnlyFades() {
            const seen = stepOnce(true)
            compare(seen.entering.shift, 0)
            compare(seen.entering.blur, 0)
            compare(seen.entering.opacity, 0)
            compare(seen.leaving.shift, 0)
            compare(seen.leaving.blur, 0)
        }

        // Tabs `count` times; the names of what held the focus after each.
        function tabChain(window, count) {
            const names = []
            for (let i = 0; i < count; ++i) {
                keyClick(Qt.Key_Tab)
                const focused = window.Window.activeFocusItem
                names.push(focused ? focused.objectName : "")
            }
            return names
        }
        function ringShown(item) { return findChild(item, "focusRing").visible }

        // Each step's Tab chain goes as the eye reads it, the window's close
        // button last, and round again.
        function test_tabOnTheWelcomeStep() {
            const welcome = open("welcome", true)
            compare(tabChain(welcome, 3), ["getStarted", "closeButton", "getStarted"])
            verify(ringShown(findChild(welcome, "getStarted")))
        }
        function test_tabOnTheMeetStep() {
            const meet = open("meet", true)
            compare(tabChain(meet, 4), ["back", "done", "closeButton", "back"])
        }

        function cardIn(item) {
            if (item.objectName.startsWith("card:")) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = cardIn(item.children[i])
                if (found) return found
            }
            return null
        }

        function test_tabAndArrowsOnTheChooseStepAndOnlyKeysDrawTheRing() {
            const window = open("choose", true)
            const step = window.flow.currentStep
            const cards = findChild(window, "cards")
            tryVerify(function() { return cards.itemAtIndex(0) !== null && cards.itemAtIndex(3) !== null })
            const first = cardIn(cards.itemAtIndex(0))
            const second = cardIn(cards.itemAtIndex(1))
            tryVerify(function() { return first.opacity > 0 && first.width > 0 })
            // A click chooses the card and takes the focus, without a ring.
            mouseClick(first)
            compare(window.Window.activeFocusItem, first)
            compare(step.selectedID, first.objectName.substring(5))
            verify(!ringShown(first))
            // The grid is one stop of the chain: the chosen card.
            compare(tabChain(window, 5), ["nameField", "back", "continue", "closeButton", first.objectName])
            verify(ringShown(first))
            // The arrows move along the grid, and down a row by its columns.
            keyClick(Qt.Key_Right)
            compare(window.Window.activeFocusItem, second)
            verify(ringShown(second) && !ringShown(first))
            keyClick(Qt.Key_Left)
            compare(window.Window.activeFocusItem, first)
            keyClick(Qt.Key_Down)
            const below = window.Window.activeFocusItem
            compare(below, cardIn(cards.itemAtIndex(step.columns)))
            keyClick(Qt.Key_Up)
            compare(window.Window.activeFocusItem, first)
            // Space chooses; so does Return, which on the chosen card continues.
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Space)
            compare(step.selectedID, second.objectName.substring(5))
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Return)
            compare(step.selectedID, first.objectName.substring(5))
            compare(window.flow.step, "choose")
            keyClick(Qt.Key_Return)
            compare(window.flow.step, "meet")
        }

        function test_theStepIndicatorSitsElevenPixelsBelowTheTop() {
            const window = open("meet", false)
            const indicator = findChild(window, "stepIndicator")
            verify(indicator)
            compare(indicator.mapToItem(window, 0, 0).y, 11)
        }
    }
}
