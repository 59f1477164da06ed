import QtQuick
import Elmaro

// One figure tile of the overview: the icon in the tile's colour, the value large and semibold, the
// label small and muted under it and, when there is one, a note smaller still.
GlassCard {
    id: tile
    property string icon
    property color tint: Theme.primary
    property string value
    property string label
    property string note
    implicitHeight: column.implicitHeight + 28

    Column {
        id: column
        x: 14
        y: 14
        width: tile.width - 28
        spacing: 2
        KitIcon {
            name: tile.icon
            size: 22
            color: tile.tint
        }
        Item { width: 1; height: 6 }
        Text {
            objectName: "tileValue"
            width: parent.width
            text: tile.value
            textFormat: Text.PlainText
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        Text {
            width: parent.width
            text: tile.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.surfaceVariantInk
        }
        Text {
            objectName: "tileNote"
            visible: tile.note !== ""
            width: parent.width
            text: tile.note
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.surfaceVariantInk
        }
    }
}
