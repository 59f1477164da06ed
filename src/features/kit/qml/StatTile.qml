import QtQuick
import Elmaro

// A small figure tile: a label over the plain money text of the amount, scaled down to fit.
Rectangle {
    id: tile
    property string label
    property real amount: 0
    property string currency: "" // the amount's own; empty for the display currency
    property color amountColor: "transparent" // transparent: the text colour
    implicitWidth: 160
    implicitHeight: column.implicitHeight + 24
    radius: 20
    color: Theme.glass
    border.width: 1
    border.color: Theme.hairline

    Column {
        id: column
        x: 14
        y: 12
        width: tile.width - 28
        spacing: 2
        Text {
            width: parent.width
            text: tile.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Theme.surfaceVariantInk
        }
        Text {
            width: parent.width
            text: Money.text(tile.amount, false, false, tile.currency)
            textFormat: Text.PlainText
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: tile.amountColor.a > 0 ? tile.amountColor : Theme.surfaceInk
        }
    }
}
