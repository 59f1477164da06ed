import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Creates an event or changes or deletes one: the emoji and the name, the start and the optional end,
// the budget, the note and, for an existing event, the Finished switch. Dates are picked in a dialog over
// the kit's calendar; dismissing the end date's dialog removes the end. It closes after a save or a
// delete.
Item {
    id: page
    objectName: "eventEditor"
    property var event
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    EventEditorViewModel {
        id: vm
        event: page.event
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
    Component.onCompleted: if (vm.isNew) Qt.callLater(() => nameField.forceActiveFocus())

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: vm.title
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
            IconButton {
                objectName: "deleteEvent"
                visible: !vm.isNew
                iconName: "delete"
                iconColor: AppColors.red
                text: "Delete"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.deleteEvent()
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

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    EmojiField {
                        objectName: "eventEmoji"
                        emoji: vm.icon
                        onPicked: (emoji) => vm.icon = emoji
                    }
                    FilledTextField {
                        id: nameField
                        objectName: "nameField"
                        Layout.fillWidth: true
                        label: "Event"
                        placeholderText: "Mombasa trip, wedding\u2026"
                        text: vm.name
                        inputMethodHints: Qt.ImhNone
                        onTextEdited: vm.name = text
                        onAccepted: vm.save()
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    OutlinedButton {
                        objectName: "startButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "calendar_today"
                        text: vm.startText
                        onClicked: vm.pickStart()
                    }
                    OutlinedButton {
                        objectName: "endButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "event_available"
                        text: vm.endText
                        onClicked: vm.pickEnd()
                    }
                }

                FilledTextField {
                    id: budgetField
                    objectName: "budgetField"
                    Layout.fillWidth: true
                    label: "Budget (optional)"
                    text: vm.budget
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    leftPadding: textStart + (floating ? prefix.implicitWidth : 0)
                    onTextEdited: vm.budget = text
                    onAccepted: vm.save()
                    Text {
                        id: prefix
                        visible: budgetField.floating
                        x: budgetField.textStart
                        y: budgetField.topPadding + (budgetField.contentHeight - height) / 2
                        text: vm.budgetPrefix
                        textFormat: Text.PlainText
                        font: budgetField.font
                        color: Theme.surfaceVariantInk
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
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            text: "Finished"
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Theme.surfaceInk
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "Hidden when tagging new transactions"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.surfaceVariantInk
                        }
                    }
                    ThemedSwitch {
                        objectName: "finishedSwitch"
                        Accessible.name: "Finished"
                        checked: vm.finished
                        onToggled: vm.finished = checked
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
            objectName: "eventDatePicker"
            width: 328
            onPicked: (day) => {
                dateDialog.answered = true;
                vm.pickDay(dateDialog.which, day);
                dateDialog.close();
            }
        }
    }
}
