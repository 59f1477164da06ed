import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Adds or edits a bill or another recurring item: the amount, the category card, the name, the wallet,
// the schedule (every, repeats, next due and end), the bill switch with its reminder, automatic
// recording, the active switch, the note and the row of recorded transactions. Dates are picked in a
// dialog over the kit's calendar; dismissing the end date's dialog removes the end. It closes after a
// save or a delete.
Item {
    id: page
    objectName: "recurringEditor"
    property var recurring
    property bool isBill: false
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    RecurringEditorViewModel {
        id: vm
        recurring: page.recurring
        isBill: page.isBill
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

    component SwitchRow: RowLayout {
        id: switchRow
        property string title
        property string subtitle
        property alias checked: toggle.checked
        property alias toggleName: toggle.objectName
        signal toggled(bool on)
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            // Without a subtitle the title fills the column, else nothing in it would let the row span the
            // form and the switch would sit beside the title.
            Text {
                Layout.fillWidth: switchRow.subtitle === ""
                text: switchRow.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                Layout.fillWidth: true
                visible: switchRow.subtitle !== ""
                text: switchRow.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
            }
        }
        ThemedSwitch {
            id: toggle
            Accessible.name: switchRow.title
            onToggled: switchRow.toggled(checked)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: vm.title
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
            IconButton {
                objectName: "deleteRecurring"
                visible: !vm.isNew
                iconName: "delete"
                iconColor: AppColors.red
                text: "Delete"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.deleteItem()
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

                FilledTextField {
                    id: amountField
                    objectName: "amountField"
                    Layout.fillWidth: true
                    label: "Amount"
                    text: vm.amount
                    font.pixelSize: 28
                    font.weight: Font.DemiBold
                    color: vm.amountIncome ? AppColors.brand : AppColors.red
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
                        color: Theme.surfaceVariantInk
                    }
                }

                AbstractButton {
                    id: categoryCard
                    objectName: "categoryCard"
                    Layout.fillWidth: true
                    padding: 14
                    text: vm.categoryTitle
                    Accessible.name: vm.categoryTitle
                    Accessible.description: vm.categorySubtitle
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: vm.pickCategory()
                    background: Rectangle {
                        radius: 20
                        color: Theme.glass
                        border.width: 1
                        border.color: Theme.hairline
                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            color: Theme.surfaceInk
                            opacity: categoryCard.down ? 0.08 : categoryCard.hovered ? 0.04 : 0
                        }
                        FocusRing {
                            shown: categoryCard.visualFocus
                            shapeRadius: parent.radius
                        }
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        CategoryAvatar {
                            size: 40
                            emoji: vm.categoryEmoji
                            colorHex: vm.categoryColor
                            label: vm.categoryLabel
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "categoryTitle"
                                Layout.fillWidth: true
                                text: vm.categoryTitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                color: Theme.surfaceInk
                            }
                            Text {
                                Layout.fillWidth: true
                                text: vm.categorySubtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                color: Theme.surfaceVariantInk
                            }
                        }
                        KitIcon {
                            name: "chevron_right"
                            size: 24
                            color: Theme.surfaceVariantInk
                        }
                    }
                }

                FilledTextField {
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: "Name"
                    placeholderText: vm.nameHint
                    text: vm.name
                    inputMethodHints: Qt.ImhNone
                    onTextEdited: vm.name = text
                    onAccepted: vm.save()
                }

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

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FilledTextField {
                        objectName: "intervalField"
                        Layout.preferredWidth: 96
                        label: "Every"
                        text: vm.interval
                        inputMethodHints: Qt.ImhDigitsOnly
                        onTextEdited: vm.interval = text
                        onAccepted: vm.save()
                    }
                    FieldDropdown {
                        objectName: "frequencyField"
                        Layout.fillWidth: true
                        label: "Repeats"
                        items: vm.frequencyItems
                        currentIndex: vm.frequencyIndex
                        onPicked: (value) => {
                            vm.pickFrequency(value);
                            currentIndex = Qt.binding(() => vm.frequencyIndex);
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    OutlinedButton {
                        objectName: "nextButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "calendar_today"
                        text: vm.nextText
                        onClicked: vm.pickNext()
                    }
                    OutlinedButton {
                        objectName: "endButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "event_busy"
                        text: vm.endText
                        onClicked: vm.pickEnd()
                    }
                }

                SwitchRow {
                    toggleName: "billSwitch"
                    title: "This is a bill"
                    subtitle: "Shown under Bills with a reminder"
                    checked: vm.bill
                    onToggled: (on) => vm.bill = on
                }
                RowLayout {
                    visible: vm.bill
                    Layout.fillWidth: true
                    spacing: 12
                    Text {
                        Layout.fillWidth: true
                        text: "Remind me"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.surfaceInk
                    }
                    FieldDropdown {
                        objectName: "remindField"
                        Layout.preferredWidth: 200
                        items: vm.remindItems
                        currentIndex: vm.remindIndex
                        onPicked: (value) => {
                            vm.pickRemind(value);
                            currentIndex = Qt.binding(() => vm.remindIndex);
                        }
                    }
                }
                SwitchRow {
                    toggleName: "autoSwitch"
                    title: "Record automatically"
                    subtitle: "Adds the transaction on the due date"
                    checked: vm.autoCreate
                    onToggled: (on) => vm.autoCreate = on
                }
                SwitchRow {
                    visible: !vm.isNew
                    toggleName: "activeSwitch"
                    title: "Active"
                    checked: vm.active
                    onToggled: (on) => vm.active = on
                }

                FilledTextField {
                    objectName: "noteField"
                    Layout.fillWidth: true
                    label: "Note for each transaction (optional)"
                    text: vm.note
                    onTextEdited: vm.note = text
                    onAccepted: vm.save()
                }

                AbstractButton {
                    id: recordedRow
                    objectName: "recordedRow"
                    visible: vm.recordedText !== ""
                    Layout.fillWidth: true
                    padding: 12
                    text: vm.recordedText
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: vm.openRecorded()
                    background: Rectangle {
                        radius: 16
                        color: Theme.surfaceInk
                        opacity: recordedRow.down ? 0.08 : recordedRow.hovered ? 0.04 : 0
                        FocusRing {
                            shown: recordedRow.visualFocus
                            shapeRadius: 16
                        }
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        KitIcon {
                            name: "history"
                            size: 22
                            color: Theme.surfaceVariantInk
                        }
                        Text {
                            objectName: "recordedText"
                            Layout.fillWidth: true
                            text: recordedRow.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: Theme.surfaceInk
                        }
                        KitIcon {
                            name: "chevron_right"
                            size: 22
                            color: Theme.surfaceVariantInk
                        }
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
        // The end date's dialog always answers: dismissing it removes the end.
        onClosed: if (!answered) vm.dismissDay(which)
        DatePicker {
            id: datePicker
            objectName: "recurringDatePicker"
            width: 328
            onPicked: (day) => {
                dateDialog.answered = true;
                vm.pickDay(dateDialog.which, day);
                dateDialog.close();
            }
        }
    }
}
