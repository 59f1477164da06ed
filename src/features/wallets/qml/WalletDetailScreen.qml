import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One wallet: its balance in its own currency, the available credit of a card, this month's money in
// and out, and the ways to its transactions, a new entry, a transfer and the balance adjustment. When
// the wallet goes, only "This wallet was deleted." remains.
Item {
    id: page
    property string walletId
    property bool canGoBack: false
    signal done(var result)

    WalletDetailViewModel {
        id: vm
        walletId: page.walletId
    }

    Text {
        objectName: "walletDeleted"
        visible: vm.deleted
        anchors.centerIn: parent
        text: "This wallet was deleted."
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: Theme.surfaceVariantInk
    }

    WalletPageBar {
        id: bar
        visible: !vm.deleted
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.name
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
        IconButton {
            objectName: "editWallet"
            iconName: "edit"
            text: "Edit wallet"
            onClicked: vm.edit()
        }
    }

    FormScroller {
        id: flick
        visible: !vm.deleted
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 32

        ColumnLayout {
            id: content
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 14

            GlassCard {
                objectName: "walletBalanceCard"
                Layout.fillWidth: true
                implicitHeight: head.implicitHeight + 40
                ColumnLayout {
                    id: head
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 6
                    CategoryAvatar {
                        size: 60
                        emoji: vm.emoji
                        colorHex: vm.color
                        label: vm.name
                    }
                    Text {
                        Layout.topMargin: 6
                        text: vm.type
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.surfaceVariantInk
                    }
                    Text {
                        objectName: "walletBalance"
                        Layout.fillWidth: true
                        text: vm.balanceText
                        textFormat: Text.PlainText
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 14
                        font.family: Theme.fontFamily
                        font.pixelSize: 30
                        font.weight: Font.DemiBold
                        color: vm.negative ? AppColors.red : Theme.surfaceInk
                    }
                    Text {
                        objectName: "availableCredit"
                        visible: vm.creditShown
                        Layout.fillWidth: true
                        text: "Available credit: " + vm.availableCreditText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.surfaceVariantInk
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        spacing: 10
                        StatTile {
                            objectName: "monthIn"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: "In this month"
                            amount: vm.monthIn
                            currency: vm.currency
                            amountColor: AppColors.brand
                        }
                        StatTile {
                            objectName: "monthOut"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: "Out this month"
                            amount: vm.monthOut
                            currency: vm.currency
                            amountColor: AppColors.red
                        }
                    }
                }
            }

            GlassCard {
                Layout.fillWidth: true
                implicitHeight: links.implicitHeight + 12
                ColumnLayout {
                    id: links
                    x: 6
                    y: 6
                    width: parent.width - 12
                    spacing: 0
                    WalletLinkRow {
                        objectName: "walletTransactions"
                        Layout.fillWidth: true
                        iconName: "list"
                        text: "Transactions"
                        onClicked: vm.openTransactions()
                    }
                    WalletLinkRow {
                        objectName: "walletAddTransaction"
                        Layout.fillWidth: true
                        iconName: "add_circle"
                        text: "Add transaction"
                        onClicked: vm.addTransaction()
                    }
                    WalletLinkRow {
                        objectName: "walletTransfer"
                        Layout.fillWidth: true
                        iconName: "swap_horiz"
                        text: "Transfer money"
                        onClicked: vm.transferMoney()
                    }
                    WalletLinkRow {
                        objectName: "adjustBalance"
                        Layout.fillWidth: true
                        iconName: "tune"
                        text: "Adjust balance"
                        subtitle: "Make the app match the real balance"
                        enabled: !vm.busy
                        onClicked: vm.adjust()
                    }
                }
            }
        }
    }
}
