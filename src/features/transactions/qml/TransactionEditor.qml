import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The editor of one money entry: a new expense, income or transfer, or an existing transaction. The
// amount is typed on the keypad or the keyboard; the bottom area is the keypad with the swipe while the
// keypad shows, else the save bar. In a wide window the keypad stands beside the form, so every field
// (the wallet above all) stays in sight while it is up.
Item {
    id: page
    property var txn: null
    property string kind: "expense"
    property string walletId
    property string categoryId
    property bool canGoBack: false
    readonly property string title: vm.title
    signal done(var result)

    readonly property color amountColor: vm.amountTone === "muted" ? Theme.surfaceVariantInk
                                       : vm.amountTone === "income" ? AppColors.brand
                                       : vm.amountTone === "transfer" ? AppColors.blue : AppColors.red
    readonly property bool transfer: vm.entryKind === "transfer"
    readonly property bool padBeside: width >= 900 && vm.pad

    TransactionEditorViewModel {
        id: vm
        txn: page.txn
        kind: page.kind
        walletId: page.walletId
        categoryId: page.categoryId
        onClosed: (result) => page.done(result)
        onAmountFocusRequested: amountDisplay.forceActiveFocus()
        onDateRequested: (initial, first, last) => {
            datePicker.firstDate = first;
            datePicker.lastDate = last;
            datePicker.today = vm.todayDate;
            datePicker.date = initial;
            datePicker.month = initial.getMonth();
            datePicker.year = initial.getFullYear();
            dateDialog.open();
        }
    }

    // A new entry starts on the amount, once the page stands in the window.
    Component.onCompleted: if (vm.isNew) Qt.callLater(() => amountDisplay.forceActiveFocus())
    // Back from a page opened over it (the category picker), the keys go to the amount while its caret shows.
    onVisibleChanged: if (visible && vm.pad) Qt.callLater(() => amountDisplay.forceActiveFocus())

    WalletPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.title
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
        IconButton {
            objectName: "duplicateTransaction"
            visible: !vm.isNew
            enabled: !vm.busy
            iconName: "content_copy"
            text: "Duplicate to today"
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: vm._duplicate()
        }
        IconButton {
            objectName: "deleteTransaction"
            visible: !vm.isNew
            enabled: !vm.busy
            iconName: "delete"
            iconColor: AppColors.red
            text: "Delete"
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: vm._delete()
        }
    }

    FormScroller {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: page.padBeside ? bottomArea.width : 0
        anchors.bottom: page.padBeside ? parent.bottom : bottomArea.top
        contentHeight: form.implicitHeight + 24

        ColumnLayout {
            id: form
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 14

            Segmented {
                objectName: "kindSwitch"
                Layout.fillWidth: true
                visible: vm.isNew
                items: [{ value: "expense", label: "Expense" }, { value: "income", label: "Income" },
                        { value: "transfer", label: "Transfer" }]
                selected: vm.entryKind
                // The click took the focus from the amount, where the caret still shows: give it back.
                onChanged: (value) => {
                    vm.chooseKind(value);
                    if (vm.pad) amountDisplay.forceActiveFocus();
                }
            }

            // The amount: a focus target of its own that takes the keyboard's keys.
            Item {
                id: amountDisplay
                objectName: "amountDisplay"
                Layout.fillWidth: true
                implicitHeight: 76
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.name: "Amount"
                Accessible.description: vm.amountText
                Keys.onPressed: (event) => { event.accepted = vm._onAmountKey(event.key, event.text) }

                TapHandler { onTapped: vm._showPad() }
                FocusRing {
                    shown: amountDisplay.activeFocus && !vm.pad
                    shapeRadius: 18
                }
                RowLayout {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 16)
                    spacing: 6
                    Text {
                        Layout.alignment: Qt.AlignVCenter
                        text: vm.currencyCode + " "
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.weight: Font.Medium
                        color: Theme.surfaceVariantInk
                    }
                    Text {
                        objectName: "amountText"
                        Layout.fillWidth: true
                        Layout.maximumWidth: implicitWidth
                        Layout.preferredHeight: 60
                        text: vm.amountText
                        textFormat: Text.PlainText
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 18
                        font.family: Theme.fontFamily
                        font.pixelSize: 48
                        font.weight: Font.DemiBold
                        verticalAlignment: Text.AlignVCenter
                        color: page.amountColor
                        Behavior on color { ColorAnimation { duration: 150 } }
                    }
                    Caret {
                        objectName: "amountCaret"
                        visible: vm.pad
                        Layout.alignment: Qt.AlignVCenter
                        color: page.amountColor
                    }
                }
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: vm.preview !== "" ? previewText.implicitHeight : 0
                clip: true
                Behavior on implicitHeight { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                Text {
                    id: previewText
                    objectName: "amountPreview"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: vm.preview
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.surfaceVariantInk
                }
            }

            WalletDropdown {
                objectName: "fromWallet"
                Layout.fillWidth: true
                visible: page.transfer
                label: "From"
                wallets: vm.wallets
                selectedId: vm.selectedWalletId
                onChanged: (syncId) => vm.selectedWalletId = syncId
            }
            WalletDropdown {
                objectName: "toWallet"
                Layout.fillWidth: true
                visible: page.transfer
                label: "To"
                wallets: vm.toWallets
                selectedId: vm.toWalletId
                onChanged: (syncId) => vm.toWalletId = syncId
            }
            FieldTile {
                objectName: "categoryTile"
                Layout.fillWidth: true
                visible: !page.transfer
                title: vm.categoryTitle
                muted: !vm.categoryFound
                badge: vm.suggested ? "Suggested" : ""
                leading: vm.categoryFound ? avatar : placeholder
                onTap: vm._pickCategory()
                Component {
                    id: avatar
                    CategoryAvatar {
                        size: 40
                        emoji: vm.categoryEmoji
                        colorHex: vm.categoryColor
                        label: vm.categoryTitle
                    }
                }
                Component {
                    id: placeholder
                    Rectangle {
                        radius: 20
                        color: "transparent"
                        border.width: 1.5
                        border.color: Theme.hairline
                    }
                }
            }

            FilledTextField {
                id: noteField
                objectName: "noteField"
                Layout.fillWidth: true
                label: vm.noteHint
                text: vm.note
                // Sentence capitalisation is the input method's default; the desktop keyboard ignores it.
                inputMethodHints: Qt.ImhNone
                onActiveFocusChanged: if (activeFocus) vm._hidePad()
                onTextEdited: vm._onNote(text)
                onAccepted: vm._save(false)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                StadiumChip {
                    objectName: "todayChip"
                    text: "Today"
                    checked: vm.today
                    onClicked: { vm.pickToday(); checked = Qt.binding(() => vm.today) }
                }
                StadiumChip {
                    objectName: "yesterdayChip"
                    text: "Yesterday"
                    checked: vm.yesterday
                    onClicked: { vm.pickYesterday(); checked = Qt.binding(() => vm.yesterday) }
                }
                Item { Layout.fillWidth: true }
                TextButton {
                    objectName: "dateButton"
                    leadingIcon: "calendar_month"
                    text: vm.dateText
                    ink: Theme.surfaceInk
                    onClicked: vm._pickDate()
                }
            }

            FilledTextField {
                objectName: "feeField"
                Layout.fillWidth: true
                visible: page.transfer
                label: "Transaction fee (M-Pesa / bank charges)"
                text: vm.fee
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onActiveFocusChanged: if (activeFocus) vm._hidePad()
                onTextEdited: vm.fee = text
                onAccepted: vm._save(false)
            }
            WalletDropdown {
                objectName: "walletField"
                Layout.fillWidth: true
                visible: !page.transfer
                label: "Wallet"
                wallets: vm.wallets
                selectedId: vm.selectedWalletId
                onChanged: (syncId) => vm.selectedWalletId = syncId
            }

            TextButton {
                id: moreButton
                objectName: "moreDetails"
                visible: !page.transfer
                text: vm.more ? "Fewer details" : "More details"
                onClicked: vm.more = !vm.more
                contentItem: Row {
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: moreButton.text
                        textFormat: Text.PlainText
                        font: moreButton.font
                        color: moreButton.ink
                    }
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "expand_more"
                        size: 20
                        color: moreButton.ink
                        rotation: vm.more ? 180 : 0
                        Behavior on rotation { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                    }
                }
            }
            ColumnLayout {
                id: details
                objectName: "details"
                Layout.fillWidth: true
                spacing: 14
                readonly property bool open: vm.more && !page.transfer
                opacity: open ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 250 } }

                PersonField {
                    Layout.fillWidth: true
                    selectedId: vm.personId
                    onChanged: (syncId) => vm.personId = syncId === null ? "" : syncId
                }
                FieldDropdown {
                    objectName: "eventField"
                    Layout.fillWidth: true
                    label: "Event"
                    leadingIcon: "celebration"
                    items: vm.eventItems
                    currentIndex: vm.eventIndex
                    onPicked: (value) => {
                        vm.setEventId(value);
                        currentIndex = Qt.binding(() => vm.eventIndex);
                    }
                }
                FilledTextField {
                    objectName: "locationField"
                    Layout.fillWidth: true
                    label: "Location"
                    text: vm.location
                    onActiveFocusChanged: if (activeFocus) vm._hidePad()
                    onTextEdited: vm.location = text
                    onAccepted: vm._save(false)
                }
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            text: "Exclude from report"
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            color: Theme.surfaceInk
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "Don't count this in totals and reports."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.surfaceVariantInk
                        }
                    }
                    ThemedSwitch {
                        objectName: "excludeSwitch"
                        Accessible.name: "Exclude from report"
                        checked: vm.exclude
                        onToggled: vm.exclude = checked
                    }
                }
            }
        }
    }

    // The bottom area: the keypad with the swipe while the keypad shows, else the save bar.
    Item {
        id: bottomArea
        x: page.padBeside ? page.width - width : 0
        y: page.padBeside ? bar.height : page.height - height
        width: page.padBeside ? 360 + 48 : page.width
        height: page.padBeside ? page.height - bar.height
                               : vm.pad ? padArea.implicitHeight + 16 : saveBar.implicitHeight
        clip: true
        Behavior on height {
            enabled: !page.padBeside
            NumberAnimation { duration: 260; easing.type: Easing.OutCubic }
        }

        ColumnLayout {
            id: padArea
            objectName: "padArea"
            width: Math.min(560, parent.width - 32)
            x: (parent.width - width) / 2
            y: page.padBeside ? Math.max(4, parent.height - implicitHeight - 16) : 4
            spacing: 8
            opacity: vm.pad ? 1 : 0
            scale: vm.pad ? 1 : 0.96
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 260 } }
            Behavior on scale { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }

            RowLayout {
                id: padRow
                Layout.fillWidth: true
                TextButton {
                    objectName: "padSaveAnother"
                    visible: vm.isNew
                    enabled: !vm.saving
                    text: "Save & add another"
                    onClicked: vm._save(true)
                }
                Item { Layout.fillWidth: true }
                TextButton {
                    objectName: "padDone"
                    text: "Done"
                    onClicked: vm._hidePad()
                }
            }
            AmountKeypad {
                id: keypad
                objectName: "keypad"
                Layout.fillWidth: true
                onKey: (value) => vm.keypad(value)
            }
            SwipeToConfirm {
                id: swipe
                objectName: "swipeSave"
                Layout.fillWidth: true
                label: vm.saving ? "Saving\u2026" : "Save"
                busy: vm.saving
                onConfirm: vm._save(false)
            }
        }
        SaveBar {
            id: saveBar
            objectName: "editorSaveBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            opacity: vm.pad ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 260 } }
            label: "Save"
            busy: vm.saving
            secondaryLabel: vm.isNew ? "Save & add another" : ""
            onSave: vm._save(false)
            onSecondary: vm._save(true)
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
            objectName: "editorDatePicker"
            width: 328
            onPicked: (day) => {
                vm.pickDay(day);
                dateDialog.close();
            }
        }
    }
}
