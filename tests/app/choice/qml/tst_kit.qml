import QtQuick
import QtTest
import Pelto.Choice

TestCase {
    name: "Kit"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component { id: pill; PillButtonStyle { text: "Continue" } }
    Component { id: quiet; QuietButtonStyle { text: "Remove" } }
    Component { id: entrance; Entrance { width: 50; height: 20; Rectangle { anchors.fill: parent } } }
    Component { id: indicator; StepIndicator {} }
    Component { id: glass; GlassBackground { width: 120; height: 60; radius: 14 } }
    Item { id: scenery; width: 200; height: 200 }

    function child(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = child(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function sameCurve(animation) {
        compare(animation.easing.type, Easing.Bezier)
        compare(animation.easing.bezierCurve, [0.23, 1, 0.32, 1, 1, 1])
    }

    function test_pillStates() {
        const button = createTemporaryObject(pill, this)
        compare(button.fill, KitPalette.accent)
        compare(button.font.pixelSize, 14)
        compare(button.font.weight, Font.DemiBold)
        compare(button.implicitWidth, button.implicitContentWidth + 44)

        mouseMove(button, button.width / 2, button.height / 2)
        tryCompare(button, "hovered", true, 30000)
        compare(button.fill, KitPalette.accentHover)

        mousePress(button)
        tryCompare(button, "scale", 0.97, 30000)
        mouseRelease(button)
        tryCompare(button, "scale", 1, 30000)
        compare(button.pressAnimation.duration, 160)
        sameCurve(button.pressAnimation)

        button.enabled = false
        tryCompare(button, "opacity", 0.45, 30000)
        compare(button.fill, KitPalette.accent, "a disabled pill does not light up under the pointer")
    }

    function test_quietStates() {
        const button = createTemporaryObject(quiet, this)
        // Text keeps its colour at 8 bits a channel: compare as names.
        compare(String(button.contentItem.color), String(KitPalette.primary))
        button.destructive = true
        compare(String(button.contentItem.color), String(KitPalette.destructive))
        button.enabled = false
        compare(button.opacity, 1, "a quiet button is never dimmed")
        compare(button.leftPadding, 18)
    }

    function test_entrance_data() {
        return [
            { tag: "moving", reduces: false, order: 2, offset: 10, blur: 4, delay: 240 },
            { tag: "reduced motion", reduces: true, order: 0, offset: 0, blur: 0, delay: 120 },
        ]
    }

    function test_entrance(data) {
        const item = createTemporaryObject(entrance, this, { reducesMotion: data.reduces, order: data.order })
        compare(item.delay, data.delay)
        compare(item.duration, 600)
        compare(item.shownOpacity, 0)
        compare(item.shownOffset, data.offset)
        compare(item.shownBlur, data.blur)
        compare(item.animation.animations[0].duration, data.delay)
        compare(item.animation.animations[1].duration, 600)
        sameCurve(item.animation.animations[1])
        item.isVisible = true
        // The animation's last step may land a hair short of its end.
        tryVerify(() => item.progress > 0.9999, 30000)
        fuzzyCompare(item.shownOpacity, 1, 0.001)
        fuzzyCompare(item.shownOffset, 0, 0.01)
        fuzzyCompare(item.shownBlur, 0, 0.01)
    }

    function test_stepIndicator() {
        const row = createTemporaryObject(indicator, this, { step: "meet" })
        const marks = [child(row, "stepMark0"), child(row, "stepMark1"), child(row, "stepMark2")]
        compare(marks.filter(m => m !== null).length, 3)
        compare(row.Accessible.name, "Step 3 of 3")
        compare(marks[2].width, 18)
        compare(marks[0].width, 6)
        compare(marks[2].color, KitPalette.accent)

        row.step = "welcome"
        compare(row.Accessible.name, "Step 1 of 3")
        tryCompare(marks[0], "width", 18, 30000)
        tryCompare(marks[2], "width", 6, 30000)
        compare(marks[0].height, 6)

        row.step = "Meet"
        compare(row.Accessible.name, "", "only exact step names count")
    }

    function test_glassOverAnythingButABackdropIsItsFills() {
        const panel = createTemporaryObject(glass, this, { behind: scenery })
        compare(child(panel, "frost").frosted, false, "only a backdrop's photo is frosted")
        const fill = child(panel, "glassFill")
        verify(fill)
        compare(fill.radius, 14)
        compare(fill.color.a, 0.55, "light: white at 55 %")
        compare(fill.visible, true)
    }
}
