import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Creates a budget or changes or deletes one: the category card, the amount, the period and its dates,
// the wallet, the name, the repeat and roll-over switches and the line of what is already spent. Dates
// are picked in a dialog over the kit's calendar; dismissing it changes nothing. It closes with the saved
// budget's syncId; a delete closes every page back to the tab shell.
Item {
    id: page
    objectName: "budgetEditor"
    property var budget
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    BudgetEditorViewModel {
        id: vm
        budget: page.budget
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
            Text {
                text: switchRow.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                Layout.fillWidth: true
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
                objectName: "deleteBudget"
                visible: !vm.isNew
                iconName: "delete"
                iconColor: AppColors.red
                text: "Delete"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.deleteBudget()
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
                            visible: !vm.categoryFound
                            name: "chevron_right"
                            size: 24
                            color: Theme.surfaceVariantInk
                        }
                        IconButton {
                            objectName: "clearCategory"
                            visible: vm.categoryFound
                            iconName: "close"
                            text: "Clear category"
                            onClicked: vm.clearCategory()
                        }
                    }
                }

                FilledTextField {
                    id: amountField
                    objectName: "amountField"
                    Layout.fillWidth: true
                    label: "Amount"
                    text: vm.amount
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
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

                FieldDropdown {
                    objectName: "periodField"
                    Layout.fillWidth: true
                    label: "Period"
                    items: vm.periodItems
                    currentIndex: vm.periodIndex
                    onPicked: (value) => {
                        vm._setPeriod(value);
                        currentIndex = Qt.binding(() => vm.periodIndex);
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
                        onClicked: vm._pickStart()
                    }
                    OutlinedButton {
                        objectName: "endButton"
                        visible: vm.endShown
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "event_available"
                        text: vm.endText
                        onClicked: vm.pickEnd()
                    }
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

                FilledTextField {
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: "Name (optional)"
                    text: vm.name
                    onTextEdited: vm.name = text
                    onAccepted: vm.save()
                }

                SwitchRow {
                    visible: vm.repeatShown
                    toggleName: "repeatSwitch"
                    title: "Repeat this budget"
                    subtitle: "Starts again automatically every period"
                    checked: vm.repeat
                    onToggled: (on) => vm.repeat = on
                }
                SwitchRow {
                    toggleName: "rolloverSwitch"
                    title: "Roll over what is left"
                    subtitle: "Unspent money from last period is added"
                    checked: vm.rollover
                    onToggled: (on) => vm.rollover = on
                }

                Text {
                    objectName: "previewLine"
                    visible: vm.previewText !== ""
                    Layout.fillWidth: true
                    text: vm.previewText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Theme.lineHeight(13, 1.35)
                    color: Theme.surfaceVariantInk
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
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 12
        standardButtons: Dialog.Cancel
        DatePicker {
            id: datePicker
            objectName: "budgetDatePicker"
            width: 328
            onPicked: (day) => {
                vm.pickDay(dateDialog.which, day);
                dateDialog.close();
            }
        }
    }
}
