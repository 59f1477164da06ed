import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One wallet of the list: its avatar, name, type (and currency) and balance; opens the wallet's page.
AbstractButton {
    id: row
    property var wallet: ({})
    implicitHeight: 64
    padding: 10
    focusPolicy: Qt.StrongFocus
    Accessible.name: wallet.name + ", " + wallet.balanceText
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
            size: 42
            emoji: row.wallet.emoji
            colorHex: row.wallet.color
            label: row.wallet.name
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "walletRowName"
                Layout.fillWidth: true
                text: row.wallet.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
                color: Theme.surfaceInk
            }
            Text {
                objectName: "walletRowSubtitle"
                Layout.fillWidth: true
                text: row.wallet.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
        }
        Text {
            objectName: "walletRowBalance"
            text: row.wallet.balanceText
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: row.wallet.negative ? AppColors.red : Theme.surfaceInk
        }
    }
}
