import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Creates, changes or deletes one contact rule: its name, what the message mentions, the amount range,
// the time of day, the two categories, the person, the wallet and the two switches. Opened with a rule's
// syncId, or without one for a new rule; it closes after a save or a delete.
Item {
    id: page
    objectName: "contactRuleEditor"
    property string rule
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    ContactRuleEditorViewModel {
        id: vm
        rule: page.rule
        onDone: (result) => page.done(result)
        onTimeRequested: (from, time) => {
            timeDialog.from = from;
            timeDialog.title = from ? "From" : "To";
            timeDialog.time = time;
            timeDialog.open();
        }
    }
    Component.onCompleted: if (vm.isNew) Qt.callLater(() => nameField.forceActiveFocus())

    component Heading: Text {
        Layout.fillWidth: true
        Layout.topMargin: 4
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.surfaceInk
    }
    component Explanation: Text {
        Layout.fillWidth: true
        Layout.topMargin: -8
        Layout.leftMargin: Theme.fieldInsetH
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.surfaceVariantInk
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
                objectName: "deleteRule"
                visible: !vm.isNew
                iconName: "delete"
                iconColor: AppColors.red
                text: "Delete"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.deleteRule()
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
                spacing: 14

                FilledTextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: "Name"
                    placeholderText: "Landlord, Mama mboga, KPLC"
                    text: vm.name
                    onTextEdited: vm.name = text
                    onAccepted: vm.save()
                }
                FilledTextField {
                    objectName: "matchField"
                    Layout.fillWidth: true
                    label: "Message mentions (optional)"
                    text: vm.match
                    inputMethodHints: Qt.ImhNoAutoUppercase
                    onTextEdited: vm.match = text
                    onAccepted: vm.save()
                }
                Explanation { text: "A name, phone number, paybill or till as it appears in the SMS" }

                Heading { text: "Amount range (optional)" }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FilledTextField {
                        objectName: "minField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: "From"
                        placeholderText: "50"
                        text: vm.minText
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onTextEdited: vm.minText = text
                        onAccepted: vm.save()
                    }
                    FilledTextField {
                        objectName: "maxField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: "To"
                        placeholderText: "100"
                        text: vm.maxText
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onTextEdited: vm.maxText = text
                        onAccepted: vm.save()
                    }
                }

                Heading { text: "Time of day (optional)" }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    OutlinedButton {
                        objectName: "fromTimeButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "schedule"
                        text: vm.fromLabel
                        onClicked: vm._pickTime(true)
                    }
                    OutlinedButton {
                        objectName: "toTimeButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        leadingIcon: "schedule"
                        text: vm.toLabel
                        onClicked: vm._pickTime(false)
                    }
                    IconButton {
                        objectName: "anyTime"
                        visible: vm.timeSet
                        iconName: "close"
                        text: "Any time"
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.text: text
                        onClicked: vm.clearTimes()
                    }
                }

                SmsCategoryCard {
                    objectName: "expenseCard"
                    Layout.fillWidth: true
                    avatarSize: 38
                    clearable: true
                    emoji: vm.expenseTile.emoji
                    colorHex: vm.expenseTile.color
                    label: vm.expenseTile.label
                    title: vm.expenseTile.title
                    subtitle: vm.expenseTile.subtitle
                    found: vm.expenseTile.found
                    onClicked: vm.pickCategory(false)
                    onCleared: vm.clearCategory(false)
                }
                SmsCategoryCard {
                    objectName: "incomeCard"
                    Layout.fillWidth: true
                    avatarSize: 38
                    clearable: true
                    emoji: vm.incomeTile.emoji
                    colorHex: vm.incomeTile.color
                    label: vm.incomeTile.label
                    title: vm.incomeTile.title
                    subtitle: vm.incomeTile.subtitle
                    found: vm.incomeTile.found
                    onClicked: vm.pickCategory(true)
                    onCleared: vm.clearCategory(true)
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
                FieldDropdown {
                    objectName: "walletField"
                    Layout.fillWidth: true
                    label: "Wallet (optional)"
                    items: vm.walletItems
                    currentIndex: vm.walletIndex
                    onPicked: (value) => {
                        vm.pickWallet(value);
                        currentIndex = Qt.binding(() => vm.walletIndex);
                    }
                }
                Explanation { text: "Overrides the sender's wallet" }

                SmsSwitchRow {
                    toggleName: "autoSwitch"
                    enabled: vm.autoEnabled
                    title: "Post automatically"
                    subtitle: "No review needed when the category is set"
                    checked: vm.autoShown
                    onToggled: (on) => {
                        vm.setAuto(on);
                        checked = Qt.binding(() => vm.autoShown);
                    }
                }
                SmsSwitchRow {
                    toggleName: "ignoreSwitch"
                    title: "Ignore these messages"
                    subtitle: "They go straight to Ignored"
                    checked: vm.ignored
                    onToggled: (on) => {
                        vm.ignored = on;
                        checked = Qt.binding(() => vm.ignored);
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

    SmsTimeDialog {
        id: timeDialog
        objectName: "timeDialog"
        property bool from: true
        onChosen: (hour, minute) => vm.pickTime(from, hour, minute)
    }
}
