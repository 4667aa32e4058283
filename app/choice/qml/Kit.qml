pragma Singleton
import QtQuick

// The one timing curve of the picker and onboarding, and the durations each
// use of it takes (milliseconds).
QtObject {
    readonly property var curve: [0.23, 1, 0.32, 1, 1, 1]
    readonly property int press: 160
    readonly property int hover: 200
    readonly property int cardHover: 180
    readonly property int selection: 220
    readonly property int caption: 350
    readonly property int stepIndicator: 450
    readonly property int stepChange: 500
    readonly property int entrance: 600

    readonly property string fontFamily: Qt.application.font.family

    // Whether a text field's focus came by a key, as a control's visualFocus
    // tells for the others.
    function keyboardFocus(field) {
        return field.activeFocus && (field.focusReason === Qt.TabFocusReason || field.focusReason === Qt.BacktabFocusReason
                                     || field.focusReason === Qt.ShortcutFocusReason)
    }
}
