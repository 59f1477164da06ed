import QtQuick
import QtQuick.Layouts
import Elmaro

// A tappable card row: avatar, title over subtitle, and an optional amount with a note under it.
Item {
    id: tile
    property alias avatar: avatarItem
    property string title
    property string subtitle
    property bool showAmount: false
    property real amount: 0
    property string currency: "" // the amount's own; empty for the display currency
    property string note
    signal tapped()
    implicitHeight: row.implicitHeight + 20 + 8 // 8 apart from the next row

    Glass {
    width: tile.width
    height: tile.height - 8
    radius: Theme.cardRadius
    blur: 0
    tappable: true
    onTapped: tile.tapped()
    RowLayout {
        id: row
        x: 10
        y: 10
        width: tile.width - 26
        spacing: 14
        CategoryAvatar { id: avatarItem; label: tile.title }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: tile.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Theme.surfaceInk
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            Text {
                text: tile.subtitle
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13 // 12.5 rounded: Qt pixel sizes are whole
                color: Theme.surfaceVariantInk
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }
        ColumnLayout {
            visible: tile.showAmount
            spacing: 2
            AmountText { amount: tile.amount; currency: tile.currency; Layout.alignment: Qt.AlignRight }
            Text {
                visible: tile.note !== ""
                text: tile.note
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12 // 11.5 rounded
                color: Theme.surfaceVariantInk
                Layout.alignment: Qt.AlignRight
            }
        }
    }
}
}
