import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Creates a savings goal or changes or deletes one: the cover preview (a tap opens the cover sheet), the
// emoji and name, the target, the starting amount (new goals), the target date (dismissing its dialog
// clears it), the priority, the group with suggestions, the wallet, the colour, the note and, when
// editing, "Reached". It closes with the goal's syncId; a delete closes every page back to the tab shell.
Item {
    id: page
    objectName: "goalEditor"
    property var goal
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    GoalEditorViewModel {
        id: vm
        goal: page.goal
        onDone: (result) => page.done(result)
        onDateRequested: (initial, first, last) => {
            datePicker.firstDate = first;
            datePicker.lastDate = last;
            datePicker.date = initial;
            datePicker.month = initial.getMonth();
            datePicker.year = initial.getFullYear();
            dateDialog.open();
        }
    }
    Component.onCompleted: if (vm.isNew) Qt.callLater(() => nameField.forceActiveFocus())

    CoverSheet {
        id: coverSheet
        onChosen: (value) => vm.coverChosen(value)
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
                objectName: "deleteGoal"
                visible: !vm.isNew
                iconName: "delete"
                iconColor: AppColors.red
                text: "Delete"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.deleteGoal()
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

                AbstractButton {
                    id: coverButton
                    objectName: "editorCover"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    padding: 0
                    text: vm.coverLabel
                    Accessible.name: vm.coverLabel
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: coverSheet.show(vm.cover)
                    background: FocusRing {
                        shown: coverButton.visualFocus
                        shapeRadius: 24
                    }
                    contentItem: GoalCover {
                        cover: vm.cover
                        colorHex: vm.color
                        icon: vm.icon
                        radius: 24
                        Glass {
                            anchors.centerIn: parent
                            radius: 30
                            blur: 10
                            tint: Qt.rgba(1, 1, 1, 0.25)
                            implicitWidth: pill.implicitWidth + 28
                            implicitHeight: pill.implicitHeight + 16
                            Row {
                                id: pill
                                x: 14
                                y: 8
                                spacing: 8
                                KitIcon {
                                    name: "add_photo_alternate"
                                    size: 20
                                    color: "white"
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    objectName: "coverLabel"
                                    text: vm.coverLabel
                                    textFormat: Text.PlainText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    color: "white"
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    EmojiField {
                        objectName: "goalEmoji"
                        emoji: vm.icon
                        onPicked: (e) => vm.icon = e
                    }
                    FilledTextField {
                        id: nameField
                        objectName: "goalNameField"
                        Layout.fillWidth: true
                        label: "Goal"
                        placeholderText: "Emergency fund, new laptop\u2026"
                        inputMethodHints: Qt.ImhNone
                        font.capitalization: Font.MixedCase
                        text: vm.name
                        onTextEdited: vm.name = text
                        onAccepted: vm.save()
                    }
                }

                FilledTextField {
                    id: targetField
                    objectName: "targetField"
                    Layout.fillWidth: true
                    label: "Target amount"
                    text: vm.target
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    leftPadding: textStart + (floating ? prefix.implicitWidth : 0)
                    onTextEdited: vm.target = text
                    onAccepted: vm.save()
                    Text {
                        id: prefix
                        visible: targetField.floating
                        x: targetField.textStart
                        y: targetField.topPadding + (targetField.contentHeight - height) / 2
                        text: vm.amountPrefix
                        textFormat: Text.PlainText
                        font: targetField.font
                        color: Theme.surfaceVariantInk
                    }
                }

                FilledTextField {
                    objectName: "initialField"
                    visible: vm.isNew
                    Layout.fillWidth: true
                    label: "Already saved (optional)"
                    text: vm.initial
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onTextEdited: vm.initial = text
                    onAccepted: vm.save()
                }

                OutlinedButton {
                    objectName: "deadlineButton"
                    Layout.fillWidth: true
                    leadingIcon: "calendar_today"
                    text: vm.deadlineText
                    onClicked: vm.pickDate()
                }

                FieldDropdown {
                    objectName: "priorityField"
                    Layout.fillWidth: true
                    label: "Priority"
                    items: vm.priorityItems
                    currentIndex: vm.priorityIndex
                    onPicked: (value) => {
                        vm.pickPriority(value);
                        currentIndex = Qt.binding(() => vm.priorityIndex);
                    }
                }

                FilledTextField {
                    id: groupField
                    objectName: "groupField"
                    Layout.fillWidth: true
                    label: "Group (optional)"
                    placeholderText: "Short term, Long term, Family\u2026"
                    text: vm.group
                    onTextEdited: vm.group = text
                    onAccepted: vm.save()
                }
                Flow {
                    objectName: "groupSuggestions"
                    visible: groupField.activeFocus && vm.groupSuggestions.length > 0
                    Layout.fillWidth: true
                    Layout.topMargin: -8
                    spacing: 8
                    Repeater {
                        model: groupField.activeFocus ? vm.groupSuggestions : []
                        delegate: StadiumChip {
                            required property string modelData
                            checkable: false
                            text: modelData
                            focusPolicy: Qt.NoFocus
                            onClicked: {
                                vm.group = modelData;
                                groupField.text = modelData;
                            }
                        }
                    }
                }

                FieldDropdown {
                    objectName: "walletField"
                    Layout.fillWidth: true
                    label: "Kept in wallet (optional)"
                    items: vm.walletItems
                    currentIndex: vm.walletIndex
                    onPicked: (value) => {
                        vm.pickWallet(value);
                        currentIndex = Qt.binding(() => vm.walletIndex);
                    }
                }

                Text {
                    text: "Colour"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: Theme.surfaceInk
                }
                ColorRow {
                    objectName: "goalColours"
                    Layout.fillWidth: true
                    selected: vm.color
                    onPicked: (c) => vm.color = c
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
                        text: "Reached"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.surfaceInk
                    }
                    ThemedSwitch {
                        objectName: "reachedSwitch"
                        Accessible.name: "Reached"
                        checked: vm.completed
                        onToggled: vm.completed = checked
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
        property bool answered: false
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 12
        standardButtons: Dialog.Cancel
        onAboutToShow: answered = false
        // Dismissing the dialog removes the deadline.
        onClosed: if (!answered) vm.clearDeadline()
        DatePicker {
            id: datePicker
            objectName: "goalDatePicker"
            width: 328
            onPicked: (day) => {
                dateDialog.answered = true;
                vm.pickDeadline(day);
                dateDialog.close();
            }
        }
    }
}
