import QtQuick
import Pelto.Choice

// One mark per onboarding step; the current one is a wider orange capsule.
// `step` is the step's name: "welcome", "choose" or "meet".
Row {
    id: indicator

    property string step: "welcome"

    spacing: 6
    Accessible.role: Accessible.Indicator
    Accessible.name: model.label

    StepIndicatorModel {
        id: model
        step: indicator.step
    }

    Repeater {
        model: model.count
        delegate: Rectangle {
            required property int index
            readonly property bool current: index === model.currentIndex
            objectName: "stepMark" + index
            anchors.verticalCenter: parent.verticalCenter
            width: current ? 18 : 6
            height: 6
            radius: 3
            color: current ? KitPalette.accent : Qt.rgba(KitPalette.primary.r, KitPalette.primary.g, KitPalette.primary.b, 0.22)
            Behavior on width { NumberAnimation { objectName: "widthAnimation"; duration: Kit.stepIndicator; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
            Behavior on color { ColorAnimation { duration: Kit.stepIndicator; easing.type: Easing.Bezier; easing.bezierCurve: Kit.curve } }
        }
    }
}
