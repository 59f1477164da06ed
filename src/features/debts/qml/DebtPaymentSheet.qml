import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The payment sheet of one debt: the heading, the amount (focused at once) over what remains, the
// wallet, the date, the note and "Record". Its values live in the page's view model while it is open;
// closing it any other way writes nothing. On a short window the fields scroll and "Record" stays in reach.
BottomSheet {
    id: sheet
    objectName: "paymentSheet"
    required property var vm
    focus: true
    height: Math.min(implicitHeight, parent ? parent.height - 24 : implicitHeight)

    onOpened: amountField.forceActiveFocus()
    onClosed: vm.sheetClosed()

    readonly property real room: (parent ? parent.height - 24 : 100000) - 26

    Column {
        width: sheet.width

        FormScroller {
            id: flick
            width: sheet.width
            height: Math.min(column.implicitHeight, Math.max(0, sheet.room - actions.height))
            contentHeight: column.implicitHeight
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                x: 20
                width: flick.width - 40
                spacing: 12

                Text {
                    objectName: "paymentTitle"
                    Layout.fillWidth: true
                    text: sheet.vm.sheetTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                FilledTextField {
                    id: amountField
                    objectName: "paymentAmount"
                    Layout.fillWidth: true
                    label: "Amount"
                    text: sheet.vm.sheetAmount
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onTextEdited: sheet.vm.sheetAmount = text
                    onAccepted: sheet.vm.record()
                }
                Text {
                    objectName: "paymentRemaining"
                    Layout.fillWidth: true
                    Layout.topMargin: -8
                    Layout.leftMargin: Theme.fieldInsetH
                    text: sheet.vm.sheetRemainingText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
                FieldDropdown {
                    objectName: "paymentWallet"
                    Layout.fillWidth: true
                    label: "Wallet"
                    items: sheet.vm.sheetWalletItems
                    currentIndex: sheet.vm.sheetWalletIndex
                    onPicked: (value) => {
                        sheet.vm.pickSheetWallet(value);
                        currentIndex = Qt.binding(() => sheet.vm.sheetWalletIndex);
                    }
                }
                OutlinedButton {
                    objectName: "paymentDate"
                    Layout.fillWidth: true
                    leadingIcon: "calendar_today"
                    text: sheet.vm.sheetDateText
                    onClicked: sheet.vm.pickSheetDate()
                }
                FilledTextField {
                    objectName: "paymentNote"
                    Layout.fillWidth: true
                    label: "Note (optional)"
                    text: sheet.vm.sheetNote
                    onTextEdited: sheet.vm.sheetNote = text
                    onAccepted: sheet.vm.record()
                }
            }
        }

        Item {
            id: actions
            width: sheet.width
            height: record.height + 32
            FilledButton {
                id: record
                objectName: "recordPayment"
                x: 20
                y: 12
                width: parent.width - 40
                text: "Record"
                onClicked: sheet.vm.record()
            }
        }
    }
}
