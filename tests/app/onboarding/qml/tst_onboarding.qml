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

        function test_theStepIndicatorSitsElevenPixelsBelowTheTop() {
            const window = open("meet", false)
            const indicator = findChild(window, "stepIndicator")
            verify(indicator)
            compare(indicator.mapToItem(window, 0, 0).y, 11)
        }
    }
}
