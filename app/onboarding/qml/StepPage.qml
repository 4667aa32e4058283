import QtQuick
import Qt5Compat.GraphicalEffects
import Pelto.Choice
import Pelto.Onboarding

// One step's view as the window shows it: made when its step becomes current,
// sliding (or, with reduced motion, only fading) in and out as the window's
// transition says, and gone once it is out. `step` is the state behind it.
Item {
    id: page

    property StepState step: null
    // What the step's glass blurs; see GlassBackground.
    property Item behind: null
    property bool reducesMotion: Motion.reduced
    // The size the window rule lays the step out for; see StepScroller.
    property real designWidth: width
    property real designHeight: height

    // Where the slide stands.
    property real shift: 0
    property real blur: 0

    signal gone()

    transform: Translate { x: page.shift }
    layer.enabled: page.blur > 0.05 && GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: FastBlur { radius: page.blur * 2 }

    // `transition` is the window's: insertX, insertBlur, removeX, removeBlur and
    // the three times in ms. The step appears (its entrances run) with it.
    function enter(transition) {
        shift = transition.insertX
        blur = transition.insertBlur
        opacity = 0
        entryPause.duration = transition.insertDelay
        for (const animation of [entryShift, entryBlur, entryFade]) animation.duration = transition.insertDuration
        entering.start()
        appear()
    }
    function appear() {
        if (step) step.appear()
    }
    function leave(transition) {
        entering.stop()
        exitShift.to = transition.removeX
        exitBlur.to = transition.removeBlur
        for (const animation of [exitShift, exitBlur, exitFade]) animation.duration = transition.removeDuration
        leaving.start()
    }

    SequentialAnimation {
        id: entering
        PauseAnimation { id: entryPause }
        ParallelAnimation {
            NumberAnimation { id: entryShift; target: page; property: "shift"; to: 0; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve }
            NumberAnimation { id: entryBlur; target: page; property: "blur"; to: 0; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve }
            NumberAnimation { id: entryFade; target: page; property: "opacity"; to: 1; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve }
        }
    }
    SequentialAnimation {
        id: leaving
        ParallelAnimation {
            NumberAnimation { id: exitShift; target: page; property: "shift"; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve }
            NumberAnimation { id: exitBlur; target: page; property: "blur"; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve }
            NumberAnimation { id: exitFade; target: page; property: "opacity"; to: 0; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve }
        }
        ScriptAction { script: page.gone() }
    }
}
