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

    function test_pillButton() {
        const button = createTemporaryObject(pill, this)
        compare(button.fill, KitPalette.accent)
        compare(button.opacity, 1)
        compare(button.font.pixelSize, 14)
    }
}
