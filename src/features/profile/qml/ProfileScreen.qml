import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The Account tab: one scrolling list of cards (profile, menu, support, security and reminders, sync,
// display, password, deletion), the sign-out button and the footer. Everything shown and done lives in
// the view model; the page lays it out and opens the time picker and the two choice sheets it asks for.
Item {
    id: page
    readonly property string title: "Account"
    property bool canGoBack: false
    signal done(var result)

    ProfileViewModel {
        id: vm
        onTimePickerRequested: (time) => {
            timePicker.time = time;
            timeDialog.open();
        }
        onCurrencySheetRequested: currencySheet.open()
        onWalletSheetRequested: walletSheet.open()
    }

    Text {
        id: title
        objectName: "pageTitle"
        x: 20
        height: 56
        verticalAlignment: Text.AlignVCenter
        text: page.title
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleBarTextSize
        font.weight: Font.DemiBold
        color: Theme.surfaceInk
    }

    FormScroller {
        id: flick
        objectName: "profileScroller"
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 110

        ColumnLayout {
            id: content
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 4
            spacing: 12

            // Profile card
            GlassCard {
                objectName: "profileCard"
                Layout.fillWidth: true
                implicitHeight: profileColumn.implicitHeight + 32
                ColumnLayout {
                    id: profileColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 14
                        Rectangle {
                            Layout.preferredWidth: 56
                            Layout.preferredHeight: 56
                            radius: 28
                            color: Theme.primary
                            Text {
                                objectName: "profileInitials"
                                anchors.centerIn: parent
                                text: vm.initials
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 20
                                font.weight: Font.DemiBold
                                color: Theme.primaryInk
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "profileName"
                                Layout.fillWidth: true
                                text: vm.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: Theme.fontFamily
                                font.pixelSize: 19
                                font.weight: Font.DemiBold
                                color: Theme.surfaceInk
                            }
                            Text {
                                objectName: "profileUserLine"
                                Layout.fillWidth: true
                                text: vm.userLine
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                color: Theme.surfaceVariantInk
                            }
                        }
                    }
                    SyncChip {
                        visible: !vm.demo
                        model: vm.chip
                    }
                }
            }

            // Menu card
            AccountCard {
                objectName: "menuCard"
                Layout.fillWidth: true
                Repeater {
                    model: vm.menuRows
                    delegate: AccountRow {
                        required property var modelData
                        required property int index
                        objectName: "menuRow"
                        Layout.fillWidth: true
                        text: modelData.title
                        subtitle: modelData.subtitle
                        iconName: modelData.icon
                        iconColor: modelData.color
                        tile: true
                        chevron: true
                        onClicked: vm.openMenu(index)
                    }
                }
            }

            // Support card
            AccountCard {
                Layout.fillWidth: true
                AccountRow {
                    objectName: "rateRow"
                    Layout.fillWidth: true
                    text: "Rate Elmaro"
                    subtitle: "A quick rating on Google Play helps a lot"
                    iconName: "star"
                    iconColor: AppColors.amber
                    onClicked: vm.rate()
                }
                AccountRow {
                    objectName: "coffeeRow"
                    Layout.fillWidth: true
                    text: "Buy me a coffee"
                    iconName: "local_cafe"
                    iconColor: AppColors.orange
                    tile: true
                    chevron: true
                    onClicked: vm.openCoffee()
                }
                AccountRow {
                    objectName: "tourRow"
                    Layout.fillWidth: true
                    text: "Show the app tour"
                    iconName: "tour"
                    onClicked: vm.showTour()
                }
            }

            // Security and reminders card
            AccountCard {
                Layout.fillWidth: true
                AccountSwitchRow {
                    objectName: "fingerprintRow"
                    Layout.fillWidth: true
                    visible: vm.biometricsShown
                    text: "Password unlock"
                    subtitle: "Ask for this computer's password when opening the app"
                    iconName: "lock"
                    checked: vm.lockEnabled
                    onToggled: (on) => vm.setLock(on)
                }
                AccountSwitchRow {
                    objectName: "remindersRow"
                    Layout.fillWidth: true
                    text: "Reminders"
                    subtitle: vm.remindersSubtitle
                    iconName: "notifications"
                    checked: vm.remindersOn
                    onToggled: (on) => vm.setReminders(on)
                }
                AccountRow {
                    objectName: "reminderTimeRow"
                    Layout.fillWidth: true
                    text: "Reminder time"
                    iconName: "schedule"
                    value: vm.reminderTime
                    onClicked: vm.pickReminderTime()
                }
            }

            // Sync card
            AccountCard {
                objectName: "syncCard"
                Layout.fillWidth: true
                visible: !vm.demo
                AccountRow {
                    objectName: "syncNowRow"
                    Layout.fillWidth: true
                    text: "Sync now"
                    subtitle: vm.syncSubtitle
                    iconName: vm.syncOffline ? "cloud_off" : "sync"
                    busy: vm.syncRunning
                    enabled: !vm.syncRunning
                    onClicked: vm.syncNow()
                }
                HairlineDivider { Layout.fillWidth: true }
                AccountSwitchRow {
                    objectName: "autoSyncRow"
                    Layout.fillWidth: true
                    text: "Automatic sync"
                    subtitle: vm.autoSubtitle
                    iconName: "cloud_sync"
                    checked: vm.autoSync
                    onToggled: (on) => vm.setAutoSync(on)
                }
                HairlineDivider { Layout.fillWidth: true }
                AccountSwitchRow {
                    objectName: "smsSyncRow"
                    Layout.fillWidth: true
                    text: "Sync SMS messages"
                    subtitle: vm.smsSubtitle
                    iconName: "sms"
                    checked: vm.smsSync
                    onToggled: (on) => vm.setSmsSync(on)
                }
                HairlineDivider {
                    Layout.fillWidth: true
                    visible: vm.issues.length > 0
                }
                AccountRow {
                    id: issuesRow
                    property bool expanded: false
                    objectName: "issuesRow"
                    Layout.fillWidth: true
                    visible: vm.issues.length > 0
                    text: vm.issuesTitle
                    iconName: "error"
                    iconColor: Theme.error
                    Accessible.role: Accessible.ButtonDropDown
                    onClicked: expanded = !expanded
                    KitIcon {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        name: issuesRow.expanded ? "expand_less" : "expand_more"
                        size: 22
                        color: Theme.surfaceVariantInk
                    }
                }
                Repeater {
                    model: issuesRow.expanded ? vm.issues : []
                    delegate: RowLayout {
                        required property var modelData
                        required property int index
                        objectName: "issueRow"
                        Layout.fillWidth: true
                        Layout.leftMargin: 62
                        Layout.rightMargin: 4
                        spacing: 8
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                Layout.fillWidth: true
                                text: modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.Medium
                                color: Theme.surfaceInk
                            }
                            Text {
                                Layout.fillWidth: true
                                text: modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.surfaceVariantInk
                            }
                        }
                        TextButton {
                            objectName: "discardIssue"
                            text: "Discard"
                            ink: Theme.error
                            enabled: vm.discardEnabled
                            onClicked: vm.discard(index)
                        }
                    }
                }
            }

            // Display card
            AccountCard {
                objectName: "displayCard"
                Layout.fillWidth: true
                AccountSwitchRow {
                    objectName: "hideAmountsRow"
                    Layout.fillWidth: true
                    text: "Hide amounts"
                    subtitle: "For when someone is looking over your shoulder"
                    iconName: vm.hidden ? "visibility_off" : "visibility"
                    checked: vm.hidden
                    onToggled: vm.toggleHidden()
                }
                HairlineDivider { Layout.fillWidth: true }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 4
                    Layout.preferredHeight: 56
                    spacing: 14
                    Item {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        KitIcon {
                            anchors.centerIn: parent
                            name: "palette"
                            size: 22
                            color: Theme.primary
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Theme"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.surfaceInk
                    }
                    ThemeChoice {
                        objectName: "themeChoice"
                        selected: vm.themeIndex
                        onChosen: (index) => vm.setTheme(index)
                    }
                }
                HairlineDivider { Layout.fillWidth: true }
                AccountRow {
                    objectName: "baseCurrencyRow"
                    Layout.fillWidth: true
                    text: "Base currency"
                    subtitle: "Totals and reports are shown in it"
                    iconName: "currency_exchange"
                    value: vm.baseCurrency
                    onClicked: vm.pickCurrency()
                }
                HairlineDivider { Layout.fillWidth: true }
                AccountRow {
                    objectName: "defaultWalletRow"
                    Layout.fillWidth: true
                    text: "Default wallet"
                    subtitle: vm.defaultWalletName
                    iconName: "account_balance_wallet"
                    chevron: true
                    onClicked: vm.pickDefaultWallet()
                }
                HairlineDivider { Layout.fillWidth: true }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.preferredHeight: 60
                    spacing: 14
                    Item {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        KitIcon {
                            anchors.centerIn: parent
                            name: "calendar_today"
                            size: 22
                            color: Theme.primary
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Week starts on"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.surfaceInk
                    }
                    AppComboBox {
                        id: weekBox
                        objectName: "weekStart"
                        Layout.preferredWidth: 150
                        model: ["Monday", "Sunday", "Saturday"]
                        currentIndex: vm.weekIndex
                        Accessible.name: "Week starts on"
                        font.family: Theme.fontFamily
                        onActivated: (index) => {
                            vm.setWeekStart(index);
                            currentIndex = Qt.binding(() => vm.weekIndex);
                        }
                    }
                }
            }

            // Password card
            AccountCard {
                objectName: "passwordCard"
                Layout.fillWidth: true
                visible: !vm.demo
                AccountRow {
                    objectName: "changePasswordRow"
                    Layout.fillWidth: true
                    text: "Change password"
                    iconName: "key"
                    chevron: true
                    onClicked: vm.changePassword()
                }
            }

            // Delete-account card
            AccountCard {
                objectName: "deleteCard"
                Layout.fillWidth: true
                visible: vm.deleteShown
                AccountRow {
                    objectName: "deleteAccountRow"
                    Layout.fillWidth: true
                    text: "Delete account"
                    subtitle: "Deactivated now, deleted after 10 days"
                    iconName: "delete_forever"
                    iconColor: Theme.error
                    titleColor: Theme.error
                    chevron: true
                    onClicked: vm.deleteAccount()
                }
            }

            OutlinedButton {
                objectName: "signOutButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                text: vm.signOutText
                leadingIcon: "logout"
                ink: Theme.error
                edge: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.5)
                onClicked: vm.signOut()
            }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 4
                horizontalAlignment: Text.AlignHCenter
                text: "Elmaro: Vendimo \u00B7 your data stays on this device until it syncs"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
        }
    }

    // The desktop's time picker: the kit's tumblers in a dialog.
    Dialog {
        id: timeDialog
        objectName: "reminderTimeDialog"
        modal: true
        Overlay.modal: Rectangle { color: Theme.scrim }
        anchors.centerIn: Overlay.overlay
        title: "Reminder time"
        padding: 20
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            radius: Theme.dialogRadius
            color: Theme.sheetBackground
        }
        header: Text {
            text: timeDialog.title
            textFormat: Text.PlainText
            padding: 20
            bottomPadding: 0
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        contentItem: TimePicker {
            id: timePicker
            objectName: "reminderTimePicker"
            implicitWidth: 220
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "reminderTimeCancel"
                text: "Cancel"
                onClicked: timeDialog.close()
            }
            FilledButton {
                objectName: "reminderTimeOk"
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                text: "OK"
                onClicked: {
                    vm.chooseReminderTime(timePicker.hourIndex, timePicker.minuteIndex);
                    timeDialog.close();
                }
            }
        }
    }

    BottomSheet {
        id: currencySheet
        objectName: "currencySheet"
        focus: true
        ListView {
            id: currencyList
            width: parent.width
            height: Math.min(contentHeight, page.height * 0.7)
            clip: true
            keyNavigationEnabled: true
            model: vm.currencyOptions
            delegate: AccountRow {
                required property var modelData
                objectName: "currencyOption"
                width: currencyList.width
                text: modelData.name
                value: modelData.code
                iconName: ""
                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.symbol
                    textFormat: Text.PlainText
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                onClicked: {
                    currencySheet.close();
                    vm.chooseCurrency(modelData.code);
                }
            }
        }
        onOpened: currencyList.forceActiveFocus()
    }

    BottomSheet {
        id: walletSheet
        objectName: "walletSheet"
        focus: true
        ListView {
            id: walletList
            width: parent.width
            height: Math.min(contentHeight, page.height * 0.7)
            clip: true
            model: vm.walletOptions
            delegate: AccountRow {
                required property var modelData
                objectName: "walletOption"
                width: walletList.width
                text: modelData.name
                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.icon
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                }
                onClicked: {
                    walletSheet.close();
                    vm.chooseDefaultWallet(modelData.syncId);
                }
            }
        }
        onOpened: walletList.forceActiveFocus()
    }
}
