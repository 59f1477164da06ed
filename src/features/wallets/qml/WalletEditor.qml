import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Adds or edits a wallet: emoji and name, type, currency, balance, the credit limit of a card, the
// account number, colour, the total and archive switches, and "Save"; an existing wallet can be deleted.
Item {
    id: page
    property var wallet: null
    property bool canGoBack: false
    signal done(var result)

    WalletEditorViewModel {
        id: vm
        wallet: page.wallet
        onDone: (result) => page.done(result)
    }

    // A new wallet starts in its name field, once the page stands in the window.
    Component.onCompleted: if (vm.isNew) Qt.callLater(() => nameField.forceActiveFocus())

    WalletPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.title
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
        IconButton {
            objectName: "deleteWallet"
            visible: !vm.isNew
            enabled: !vm.busy
            iconName: "delete"
            iconColor: AppColors.red
            text: "Delete wallet"
            onClicked: vm.remove()
        }
    }

    FormScroller {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: saveBar.top
        contentHeight: form.implicitHeight + 32

        ColumnLayout {
            id: form
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                EmojiField {
                    objectName: "walletEmoji"
                    emoji: vm.shownIcon
                    onPicked: (emoji) => vm.icon = emoji
                }
                FilledTextField {
                    id: nameField
                    objectName: "walletName"
                    Layout.fillWidth: true
                    label: "Name (M-Pesa, Equity Bank, Cash\u2026)"
                    text: vm.name
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextEdited: vm.name = text
                    onAccepted: vm.save()
                }
            }
            FieldDropdown {
                objectName: "walletType"
                Layout.fillWidth: true
                label: "Type"
                items: vm.typeOptions
                currentIndex: vm.typeIndex
                onPicked: (value) => vm.type = value
            }
            FieldDropdown {
                objectName: "walletCurrency"
                Layout.fillWidth: true
                label: "Currency"
                items: vm.currencyOptions
                currentIndex: vm.currencyIndex
                onPicked: (value) => vm.currency = value
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                FilledTextField {
                    objectName: "walletBalanceField"
                    Layout.fillWidth: true
                    label: vm.balanceLabel
                    text: vm.initial
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onTextEdited: vm.initial = text
                    onAccepted: vm.save()
                }
                Text {
                    objectName: "walletBalanceLine"
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    text: vm.balanceLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
            }
            FilledTextField {
                objectName: "walletLimit"
                Layout.fillWidth: true
                visible: vm.creditShown
                label: "Credit limit"
                text: vm.limit
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onTextEdited: vm.limit = text
                onAccepted: vm.save()
            }
            FilledTextField {
                objectName: "walletAccount"
                Layout.fillWidth: true
                label: "Account / phone number (optional)"
                text: vm.account
                onTextEdited: vm.account = text
                onAccepted: vm.save()
            }
            Text {
                Layout.topMargin: 4
                text: "Colour"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            ColorRow {
                objectName: "walletColors"
                Layout.fillWidth: true
                selected: vm.color
                onPicked: (color) => vm.color = color
            }
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: "Include in total balance"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.surfaceInk
                }
                ThemedSwitch {
                    objectName: "walletInclude"
                    Accessible.name: "Include in total balance"
                    checked: vm.include
                    onToggled: vm.include = checked
                }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: !vm.isNew
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        Layout.fillWidth: true
                        text: "Archived"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        color: Theme.surfaceInk
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Hidden from pickers; history kept"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.surfaceVariantInk
                    }
                }
                ThemedSwitch {
                    objectName: "walletArchived"
                    Accessible.name: "Archived"
                    checked: vm.archived
                    onToggled: vm.archived = checked
                }
            }
        }
    }

    SaveBar {
        id: saveBar
        objectName: "walletSaveBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        label: "Save"
        busy: vm.busy
        onSave: vm.save()
    }
}
