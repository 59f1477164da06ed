import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Creates a debt or changes or deletes one: the side, the amount in the side's colour, the person (one
// can be added on the spot), the description, the wallet, the two dates, the monthly repayment and the
// interest, the note and, for a stored debt, the Settled switch. Dates are picked in a dialog over the
// kit's calendar; dismissing the due date's dialog removes the due date. It closes after a save; a delete
// closes every page back to the tab shell.
Item {
    id: page
    objectName: "debtEditor"
    property var debt
    property bool lent: false
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    DebtEditorViewModel {
        id: vm
        debt: page.debt
        lent: page.lent
        onDone: (result) => page.done(result)
        onDateRequested: (which, initial, first, last) => {
            dateDialog.which = which;
            datePicker.firstDate = first;
            datePicker.lastDate = last;
            datePicker.today = vm.todayDate;
            datePicker.date = initial;
            datePicker.month = initial.getMonth();
            datePicker.year = initial.getFullYear();
            dateDialog.open();
        }
    }
    Component.onCompleted: if (vm.isNew) Qt.callLater(() => amountField.forceActiveFocus())

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: vm.title
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
            IconButton {
                objectName: "deleteDebt"
                visible: !vm.isNew
                iconName: "delete"
                iconColor: AppColors.red
                text: "Delete"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.deleteDebt()
            }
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
                spacing: 16

                Segmented {
                    objectName: "sideChoice"
                    Layout.fillWidth: true
                    items: vm.sides
                    selected: vm.lent
                    onChanged: (value) => vm.lent = value
                }

                FilledTextField {
                    id: amountField
                    objectName: "amountField"
                    Layout.fillWidth: true
                    label: "Amount"
                    text: vm.amount
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    color: vm.amountColor
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    leftPadding: textStart + (floating ? prefix.implicitWidth : 0)
                    onTextEdited: vm.amount = text
                    onAccepted: vm.save()
                    Text {
                        id: prefix
                        visible: amountField.floating
                        x: amountField.textStart
                        y: amountField.topPadding + (amountField.contentHeight - height) / 2
                        text: vm.amountPrefix
                        textFormat: Text.PlainText
                        font: amountField.font
                        color: vm.amountColor
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FieldDropdown {
                        objectName: "personField"
                        Layout.fillWidth: true
                        label: vm.personLabel
                        items: vm.personItems
                        currentIndex: vm.personIndex
                        onPicked: (value) => {
                            vm.pickPerson(value);
                            currentIndex = Qt.binding(() => vm.personIndex);
                        }
                    }
                    IconButton {
                        objectName: "newPerson"
                        tonal: true
                        iconName: "person_add"
                        text: "New person"
                        ToolTip.visible: hovered
                        ToolTip.text: text
                        onClicked: vm.newPerson()
                    }
                }

                FilledTextField {
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: "Description"
                    placeholderText: "HELB loan, car loan, a friend\u2026"
                    text: vm.name
                    inputMethodHints: Qt.ImhNone
                    onTextEdited: vm.name = text
                    onAccepted: vm.save()
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    FieldDropdown {
                        objectName: "walletField"
                        Layout.fillWidth: true
                        label: "Wallet"
                        items: vm.walletItems
                        currentIndex: vm.walletIndex
                        onPicked: (value) => {
                            vm.pickWallet(value);
                            currentIndex = Qt.binding(() => vm.walletIndex);
                        }
                    }
                    Text {
                        objectName: "walletLine"
                        Layout.fillWidth: true
                        Layout.leftMargin: Theme.fieldInsetH
                        text: vm.walletLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.surfaceVariantInk
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    OutlinedButton {
                        objectName: "dateButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "calendar_today"
                        text: vm.dateText
                        onClicked: vm.pickDate()
                    }
                    OutlinedButton {
                        objectName: "dueButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "flag"
                        text: vm.dueText
                        onClicked: vm.pickDue()
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FilledTextField {
                        objectName: "monthlyField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: "Monthly repayment"
                        text: vm.monthly
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onTextEdited: vm.monthly = text
                        onAccepted: vm.save()
                    }
                    FilledTextField {
                        id: interestField
                        objectName: "interestField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: "Interest %"
                        text: vm.interest
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        rightPadding: Theme.fieldInsetH + suffix.implicitWidth + 4
                        onTextEdited: vm.interest = text
                        onAccepted: vm.save()
                        Text {
                            id: suffix
                            visible: interestField.floating
                            anchors.right: parent.right
                            anchors.rightMargin: Theme.fieldInsetH
                            y: interestField.topPadding + (interestField.contentHeight - height) / 2
                            text: "%"
                            textFormat: Text.PlainText
                            font: interestField.font
                            color: Theme.surfaceVariantInk
                        }
                    }
                }

                FilledTextField {
                    objectName: "noteField"
                    Layout.fillWidth: true
                    label: "Note (optional)"
                    text: vm.note
                    onTextEdited: vm.note = text
                    onAccepted: vm.save()
                }

                RowLayout {
                    visible: !vm.isNew
                    Layout.fillWidth: true
                    spacing: 12
                    Text {
                        Layout.fillWidth: true
                        text: "Settled"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.surfaceInk
                    }
                    ThemedSwitch {
                        objectName: "settledSwitch"
                        Accessible.name: "Settled"
                        checked: vm.settled
                        onToggled: vm.settled = checked
                    }
                }
            }
        }

        SaveBar {
            objectName: "saveBar"
            Layout.fillWidth: true
            label: "Save"
            onSave: vm.save()
        }
    }

    AppDialog {
        id: dateDialog
        objectName: "dateDialog"
        property string which
        property bool answered: false
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 12
        standardButtons: Dialog.Cancel
        onAboutToShow: answered = false
        // The due date's dialog always answers: dismissing it removes the due date.
        onClosed: if (!answered) vm.dismissDay(which)
        DatePicker {
            id: datePicker
            objectName: "debtDatePicker"
            width: 328
            onPicked: (day) => {
                dateDialog.answered = true;
                vm.pickDay(dateDialog.which, day);
                dateDialog.close();
            }
        }
    }
}
