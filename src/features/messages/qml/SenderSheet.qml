import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The sheet of one SMS sender: its name, the text its sender name must contain (the error of a save
// shows under it), its wallet, its line, its number and its switch, with "Delete" for a sender that
// exists. Its values live in the page's view model while the sheet is open; dismissing it saves nothing.
// On a short window the fields scroll, following the keyboard's focus, and the actions stay in reach below.
BottomSheet {
    id: sheet
    objectName: "senderSheet"
    required property var vm
    focus: true
    height: Math.min(implicitHeight, parent ? parent.height - 24 : implicitHeight)

    onOpened: nameField.forceActiveFocus()
    onClosed: vm.senderSheetClosed()

    // The fields' room comes from the window, not from the sheet's height, which follows the content.
    readonly property real room: (parent ? parent.height - 24 : 100000) - 26

    Column {
        width: sheet.width

        FormScroller {
            id: flick
            objectName: "senderSheetScroller"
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
                    objectName: "senderSheetTitle"
                    Layout.fillWidth: true
                    text: sheet.vm.senderTitle
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                FilledTextField {
                    id: nameField
                    objectName: "senderNameField"
                    Layout.fillWidth: true
                    label: "Name"
                    placeholderText: "e.g. Stima Sacco"
                    text: sheet.vm.senderName
                    onTextEdited: sheet.vm.senderName = text
                    onAccepted: sheet.vm.saveSender()
                }
                FilledTextField {
                    objectName: "senderMatchField"
                    Layout.fillWidth: true
                    label: "Sender contains"
                    placeholderText: "e.g. STIMA"
                    hasError: sheet.vm.senderError !== ""
                    text: sheet.vm.senderMatch
                    inputMethodHints: Qt.ImhUppercaseOnly
                    font.capitalization: Font.AllUppercase
                    onTextEdited: sheet.vm.senderMatch = text
                    onAccepted: sheet.vm.saveSender()
                }
                Text {
                    objectName: "senderMatchNote"
                    Layout.fillWidth: true
                    Layout.topMargin: -8
                    Layout.leftMargin: Theme.fieldInsetH
                    text: sheet.vm.senderError !== "" ? sheet.vm.senderError
                                                      : "As the phone shows the sender. Case, spaces and dashes are ignored (\"M-PESA\" = \"MPESA\")."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: sheet.vm.senderError !== "" ? Theme.error : Theme.surfaceVariantInk
                }
                FieldDropdown {
                    objectName: "senderWalletField"
                    Layout.fillWidth: true
                    label: "Wallet its money moves in"
                    items: sheet.vm.senderWalletItems
                    currentIndex: sheet.vm.senderWalletIndex
                    onPicked: (value) => {
                        sheet.vm.pickSenderWallet(value);
                        currentIndex = Qt.binding(() => sheet.vm.senderWalletIndex);
                    }
                }
                FieldDropdown {
                    id: slotField
                    objectName: "senderSlotField"
                    Layout.fillWidth: true
                    label: "Line (SIM)"
                    items: sheet.vm.slotItems
                    currentIndex: sheet.vm.slotIndex
                    onPicked: (value) => {
                        sheet.vm.pickSlot(parseInt(value) + 1);
                        currentIndex = Qt.binding(() => sheet.vm.slotIndex);
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: -8
                    Layout.leftMargin: Theme.fieldInsetH
                    text: "On a two-SIM phone: read only messages that arrive on this SIM."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
                FilledTextField {
                    objectName: "senderNumberField"
                    Layout.fillWidth: true
                    label: "Number (optional)"
                    placeholderText: "e.g. 0722 000 111"
                    text: sheet.vm.senderNumber
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    onTextEdited: sheet.vm.senderNumber = text
                    onAccepted: sheet.vm.saveSender()
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: -8
                    Layout.leftMargin: Theme.fieldInsetH
                    text: "The line\u2019s number, to tell M-PESA 1 from M-PESA 2."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
                SmsSwitchRow {
                    toggleName: "senderEnabledSwitch"
                    title: "Read this sender"
                    subtitle: sheet.vm.senderSwitchSubtitle
                    checked: sheet.vm.senderEnabled
                    onToggled: (on) => sheet.vm.senderEnabled = on
                }
            }
        }
        Item {
            id: actions
            width: sheet.width
            height: row.implicitHeight + 32
            RowLayout {
                id: row
                x: 20
                y: 12
                width: parent.width - 40
                spacing: 12
                TextButton {
                    objectName: "deleteSender"
                    visible: !sheet.vm.senderIsNew
                    text: "Delete"
                    leadingIcon: "delete"
                    ink: Theme.error
                    onClicked: sheet.vm.deleteSender()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                Item { Layout.fillWidth: true }
                FilledButton {
                    objectName: "saveSender"
                    text: "Save"
                    onClicked: sheet.vm.saveSender()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }
    }
}
