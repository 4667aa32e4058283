import QtQuick
import Pelto.Choice

// The small orange capitals above a title.
Text {
    font.family: Kit.fontFamily
    font.pixelSize: 11
    font.weight: Font.DemiBold
    font.letterSpacing: 0.9
    font.capitalization: Font.AllUppercase
    color: KitPalette.accent
    textFormat: Text.PlainText
}
