import QtQuick
import Pelto.Choice
import Pelto.Onboarding

// "Welcome to Pelto": the photo behind every step, the current step's view,
// which slides in as the old one slides out, and the step marks on top. Return
// presses the current step's default button anywhere in the window, and
// Escape its cancel (the download card's).
Item {
    id: window

    required property OnboardingView flow
    // What moves the window when its background is dragged, and closes it:
    // an object with startMove() and closeWindow(). None in a test.
    property QtObject host: null
    property bool reducesMotion: Motion.reduced
    readonly property Item currentPage: pages.current

    width: flow.windowWidth
    height: flow.windowHeight
    // Keys come to the window's root until an item inside takes the focus.
    focus: true

    PhotoBackdrop {
        id: backdrop
        objectName: "backdrop"
        anchors.fill: parent
        source: window.flow.backdropPath
        leadingDarkness: 0.7
    }

    // Dragged anywhere no control takes the press, the window moves.
    DragHandler {
        target: null
        onActiveChanged: if (active && window.host) window.host.startMove()
    }

    Item {
        id: pages
        anchors.fill: parent
        property Item current: null
    }

    StepIndicator {
        objectName: "stepIndicator"
        anchors.top: parent.top
        anchors.topMargin: 11
        anchors.horizontalCenter: parent.horizontalCenter
        step: window.flow.step
    }

    // A grid card the keyboard is on takes Return first: it chooses the card.
    CloseButton {
        x: 8
        y: 8
        behind: backdrop
        onClicked: if (window.host) window.host.closeWindow()
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        context: Qt.WindowShortcut
        onActivated: {
            const focused = window.Window.activeFocusItem
            if (focused && typeof focused.pressReturn === "function" && focused.pressReturn()) return
            window.flow.pressReturn()
        }
    }
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        onActivated: window.flow.pressEscape()
    }
    // Once an item of the window has the focus (a card after a click), the key
    // comes to it and, unused there, up to here.
    Keys.onReturnPressed: (event) => { event.accepted = window.flow.pressReturn() }
    Keys.onEnterPressed: (event) => { event.accepted = window.flow.pressReturn() }

    Component { id: welcomePage; WelcomePage {} }
    Component { id: choosePage; ChoosePage {} }
    Component { id: meetPage; MeetPage {} }

    function show(animated) {
        const transition = animated ? flow.transition(reducesMotion) : null
        const old = pages.current
        if (old) {
            old.gone.connect(function() { const state = old.step; old.destroy(); window.flow.release(state) })
            old.leave(transition)
        }
        const component = ({ welcome: welcomePage, choose: choosePage, meet: meetPage })[flow.step]
        const page = component.createObject(pages, { step: flow.currentStep, behind: backdrop,
                                                     designWidth: flow.windowWidth, designHeight: flow.windowHeight,
                                                     objectName: "page:" + flow.step })
        page.width = Qt.binding(function() { return window.width })
        page.height = Qt.binding(function() { return window.height })
        page.reducesMotion = Qt.binding(function() { return window.reducesMotion })
        pages.current = page
        if (transition) page.enter(transition)
        else firstFrame.waiting = true
    }

    // The first step is simply there, and appears once a frame of the window
    // is drawn: entrances started before the window is on screen would never
    // be seen.
    Connections {
        id: firstFrame
        property bool waiting: false
        target: waiting ? window.Window.window : null
        function onAfterAnimating() {
            firstFrame.waiting = false
            Qt.callLater(function() { if (pages.current) pages.current.appear() })
        }
    }

    Connections {
        target: window.flow
        function onStepChanged() { window.show(true) }
    }
    Component.onCompleted: show(false)
}
