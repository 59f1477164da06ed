import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// "Check this message": the corrections of one pending message before it is posted, and the switch that
// remembers its category and person for the contact. Opened from a card with the message's syncId; it
// closes after a save. The date is picked on the kit's calendar, then the time on its tumblers.
Item {
    id: page
    objectName: "messageEditor"
    property string syncId
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    MessageEditorViewModel {
        id: vm
        syncId: page.syncId
        onDone: (result) => page.done(result)
        onDateRequested: (initial, first, last) => {
            datePicker.firstDate = first;
            datePicker.lastDate = last;
            datePicker.date = initial;
            datePicker.month = initial.getMonth();
            datePicker.year = initial.getFullYear();
            dateDialog.open();
        }
        onTimeRequested: (time) => {
            timeDialog.time = time;
            timeDialog.open();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: "Check this message"
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
        }

        FormScroller {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: form.height + 32

            ColumnLayout {
                id: form
                width: Math.min(600, flick.width - 32)
                x: (flick.width - width) / 2
                y: 8
                spacing: 14

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: bodyText.implicitHeight + 24
                    radius: 16
                    color: Theme.inputFill
                    border.width: 1
                    border.color: Theme.hairline
                    TextEdit {
                        id: bodyText
                        objectName: "messageBody"
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: vm.body
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        activeFocusOnPress: false
                        wrapMode: TextEdit.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.surfaceVariantInk
                        selectionColor: Theme.primary
                        selectedTextColor: Theme.primaryInk
                    }
                }

                Segmented {
                    objectName: "typeSelector"
                    Layout.fillWidth: true
                    items: vm.typeItems
                    selected: vm.type
                    onChanged: (value) => vm.type = value
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FilledTextField {
                        id: amountField
                        objectName: "amountField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 3
                        label: "Amount"
                        text: vm.amount
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onTextEdited: vm.amount = text
                        onAccepted: vm.save()
                    }
                    FilledTextField {
                        objectName: "feeField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        label: "Fee"
                        text: vm.fee
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onTextEdited: vm.fee = text
                        onAccepted: vm.save()
                    }
                }

                OutlinedButton {
                    objectName: "dateButton"
                    Layout.fillWidth: true
                    leadingIcon: "calendar_today"
                    text: vm.dateText
                    onClicked: vm._pickDate()
                }

                FieldDropdown {
                    objectName: "walletField"
                    Layout.fillWidth: true
                    label: vm.walletLabel
                    items: vm.walletItems
                    currentIndex: vm.walletIndex
                    onPicked: (value) => {
                        vm.pickWallet(value);
                        currentIndex = Qt.binding(() => vm.walletIndex);
                    }
                }

                SmsSwitchRow {
                    visible: vm.isTransfer
                    toggleName: "incomingSwitch"
                    title: "Money came into this wallet"
                    subtitle: "Off: it left this wallet"
                    checked: vm.incoming
                    onToggled: (on) => vm.incoming = on
                }
                FieldDropdown {
                    objectName: "otherWalletField"
                    visible: vm.isTransfer
                    Layout.fillWidth: true
                    label: vm.otherWalletLabel
                    items: vm.otherWalletItems
                    currentIndex: vm.otherWalletIndex
                    onPicked: (value) => {
                        vm.pickOtherWallet(value);
                        currentIndex = Qt.binding(() => vm.otherWalletIndex);
                    }
                }

                SmsCategoryCard {
                    objectName: "categoryCard"
                    visible: !vm.isTransfer
                    Layout.fillWidth: true
                    emoji: vm.categoryEmoji
                    colorHex: vm.categoryColor
                    label: vm.categoryTitle
                    title: vm.categoryTitle
                    found: vm.categoryFound
                    onClicked: vm.pickCategory()
                }

                FieldDropdown {
                    objectName: "personField"
                    Layout.fillWidth: true
                    label: "Person (optional)"
                    items: vm.personItems
                    currentIndex: vm.personIndex
                    onPicked: (value) => {
                        vm.pickPerson(value);
                        currentIndex = Qt.binding(() => vm.personIndex);
                    }
                }

                FilledTextField {
                    objectName: "noteField"
                    Layout.fillWidth: true
                    label: "Note"
                    placeholderText: vm.noteHint
                    text: vm.note
                    onTextEdited: vm.note = text
                    onAccepted: vm.save()
                }

                SmsSwitchRow {
                    visible: vm.rememberShown
                    toggleName: "rememberSwitch"
                    title: vm.rememberTitle
                    subtitle: "Next messages from this contact get the same category and person"
                    checked: vm.remember
                    onToggled: (on) => vm.remember = on
                }
            }
        }

        SaveBar {
            objectName: "saveBar"
            Layout.fillWidth: true
            label: "Use these details"
            onSave: vm.save()
        }
    }

    AppDialog {
        id: dateDialog
        objectName: "dateDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 12
        standardButtons: Dialog.Cancel
        DatePicker {
            id: datePicker
            objectName: "messageDatePicker"
            width: 328
            onPicked: (day) => {
                dateDialog.close();
                vm.pickDay(day);
            }
        }
    }
    SmsTimeDialog {
        id: timeDialog
        objectName: "timeDialog"
        title: "Time"
        onChosen: (hour, minute) => vm.pickTime(hour, minute)
        onDismissed: vm.pickTime(-1, -1)
    }
}
