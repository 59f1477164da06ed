import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// "My wallets": the converted total with the way to a transfer, the wallets in their groups, and
// "Add wallet". Everything shown comes from the view model, rebuilt on every change.
Item {
    id: page
    property bool canGoBack: false
    signal done(var result)

    WalletsViewModel { id: vm }

    WalletPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "My wallets"
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
    }

    FormScroller {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 110

        ColumnLayout {
            id: content
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 10

            Item {
                objectName: "walletsTotalCard"
                Layout.fillWidth: true
                implicitHeight: totalColumn.implicitHeight + 40
                HeroGradient {
                    anchors.fill: parent
                    radius: 24
                }
                RowLayout {
                    id: totalColumn
                    x: 20
                    y: 20
                    width: parent.width - 40
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            text: "Total"
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: Qt.rgba(1, 1, 1, 0.8)
                        }
                        Text {
                            objectName: "walletsTotal"
                            Layout.fillWidth: true
                            text: vm.totalText
                            textFormat: Text.PlainText
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 14
                            font.family: Theme.fontFamily
                            font.pixelSize: 28
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                        Text {
                            objectName: "walletsNoRate"
                            visible: text !== ""
                            Layout.fillWidth: true
                            text: vm.noRate
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Qt.rgba(1, 1, 1, 0.85)
                        }
                    }
                    FilledButton {
                        objectName: "walletsTransfer"
                        text: "Transfer"
                        leadingIcon: "swap_horiz"
                        fill: Qt.rgba(1, 1, 1, 0.18)
                        ink: "white"
                        onClicked: vm.transfer()
                    }
                }
            }

            EmptyView {
                objectName: "walletsEmpty"
                Layout.fillWidth: true
                visible: vm.empty
                icon: "account_balance_wallet"
                title: "No wallets yet"
                message: "Add your cash, M-Pesa, bank, MMF or SACCO accounts."
            }

            Repeater {
                model: vm.groups
                delegate: ColumnLayout {
                    id: group
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "walletGroupTitle"
                        Layout.topMargin: 10
                        Layout.leftMargin: 6
                        text: group.modelData.title
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.8
                        font.capitalization: Font.AllUppercase
                        color: Theme.surfaceVariantInk
                    }
                    GlassCard {
                        Layout.fillWidth: true
                        implicitHeight: rows.implicitHeight + 12
                        ColumnLayout {
                            id: rows
                            x: 6
                            y: 6
                            width: parent.width - 12
                            spacing: 0
                            Repeater {
                                model: group.modelData.rows
                                delegate: WalletRowItem {
                                    required property var modelData
                                    objectName: "walletRow"
                                    Layout.fillWidth: true
                                    wallet: modelData
                                    onClicked: vm.openWallet(modelData.syncId)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    FilledButton {
        objectName: "addWallet"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        height: 56
        text: "Add wallet"
        leadingIcon: "add"
        onClicked: vm.addWallet()
    }
}
