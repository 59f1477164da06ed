import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One counted transaction of a budget's page: its category's avatar, its title and day with the wallet,
// and its signed amount; opens the transaction in the editor.
AbstractButton {
    id: row
    property string emoji
    property string colorHex
    property string avatarLabel
    property string title
    property string subtitle
    property real amount: 0
    property string currency
    implicitHeight: 58
    padding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: row.title + ", " + row.subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: Theme.listTileRadius
        color: Theme.surfaceInk
        opacity: row.down ? 0.08 : row.hovered ? 0.04 : 0
        FocusRing {
            shown: row.visualFocus
            shapeRadius: Theme.listTileRadius
        }
    }
    contentItem: RowLayout {
        spacing: 12
        CategoryAvatar {
            size: 36
            emoji: row.emoji
            colorHex: row.colorHex
            label: row.avatarLabel
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "budgetTxnTitle"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                objectName: "budgetTxnSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
        }
        AmountText {
            amount: row.amount
            currency: row.currency
            font.pixelSize: 14
        }
    }
}
