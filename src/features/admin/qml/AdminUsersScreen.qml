import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The console's users: the search field (its arrow and the search key load; typing does not), the
// status chips, the list in its four states under a pull-to-refresh, "Create user" and its sheet. Every
// text and decision comes from the view model; the sheet's fields are the view model's while it is open.
Item {
    id: page
    readonly property string title: "Users"
    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(640, width - 32)

    AdminUsersViewModel {
        id: vm
        onSheetOpenChanged: {
            // Opened once its content has its height: the sheet rises to the height it has then.
            if (sheetOpen) Qt.callLater(() => { if (vm.sheetOpen) createSheet.open() });
            else createSheet.close();
        }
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

    FilledTextField {
        id: search
        objectName: "userSearch"
        anchors.top: title.bottom
        x: (page.width - width) / 2
        width: page.contentWidth
        leadingIcon: "search"
        placeholderText: "Search name or email"
        Accessible.name: "Search name or email"
        rightPadding: go.width + 8
        text: vm.searchText
        onTextEdited: vm.searchText = text
        inputMethodHints: Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch
        onAccepted: vm.load()
        IconButton {
            id: go
            objectName: "searchGo"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_forward"
            text: "Search"
            onClicked: vm.load()
        }
    }

    Flickable {
        id: chipStrip
        objectName: "statusChips"
        anchors.top: search.bottom
        anchors.topMargin: 10
        x: (page.width - width) / 2
        width: page.contentWidth
        height: chipRow.implicitHeight
        contentWidth: chipRow.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: chipRow
            spacing: 8
            Repeater {
                model: vm.chips
                StadiumChip {
                    required property var modelData
                    objectName: "chip_" + (modelData.status === "" ? "all" : modelData.status)
                    text: modelData.label
                    checkable: false
                    checked: vm.filter === modelData.status
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onClicked: vm.pickChip(modelData.status)
                    onActiveFocusChanged: if (activeFocus) chipStrip.contentX = Math.max(0, Math.min(x - 16, chipStrip.contentWidth - chipStrip.width))
                    onCheckedChanged: if (checked) chipsWheel.reveal(this)
                }
            }
        }
        SidewaysScroll {
            id: chipsWheel
            row: chipStrip
        }
    }

    Item {
        id: body
        anchors { top: chipStrip.bottom; topMargin: 10; left: parent.left; right: parent.right; bottom: parent.bottom }

        Spinner {
            objectName: "usersProgress"
            visible: vm.view === "loading"
            anchors.centerIn: parent
            size: 36
            stroke: 3
            color: Theme.primary
        }
        EmptyView {
            objectName: "usersError"
            visible: vm.view === "failed"
            anchors.left: parent.left
            anchors.right: parent.right
            icon: "cloud_off"
            title: "Could not load users"
            message: vm.errorText
        }
        EmptyView {
            objectName: "usersEmpty"
            visible: vm.view === "empty"
            anchors.left: parent.left
            anchors.right: parent.right
            icon: "group"
            title: "No users found"
        }
        ListView {
            id: list
            objectName: "userList"
            visible: vm.view === "list"
            anchors.fill: parent
            clip: true
            spacing: 10
            model: vm.users
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar {}
            // Room for "Create user" and the console's bar below the last card.
            footer: Item { width: 1; height: 56 + Theme.navBarHeight + 40 }
            // A pull past the top loads again when it is let go.
            property bool armed: false
            onVerticalOvershootChanged: if (dragging && verticalOvershoot < -72) armed = true
            onDraggingChanged: if (!dragging && armed) { armed = false; vm.load() }
            delegate: Item {
                id: slot
                required property int index
                required property string name
                required property string initials
                required property string email
                required property string detail
                required property bool isAdmin
                required property bool hasMenu
                required property string statusEntry
                required property string adminEntry
                width: list.width
                height: userCard.implicitHeight
                AdminUserCard {
                    id: userCard
                    objectName: "userCard" + slot.index
                    x: (slot.width - width) / 2
                    width: page.contentWidth
                    name: slot.name
                    initials: slot.initials
                    email: slot.email
                    detail: slot.detail
                    isAdmin: slot.isAdmin
                    hasMenu: slot.hasMenu
                    statusEntry: slot.statusEntry
                    adminEntry: slot.adminEntry
                    enabledActions: !vm.busy
                    onChosen: (entry) => vm.choose(slot.index, entry)
                }
            }
        }
    }

    ExtendedFloatingButton {
        objectName: "createUser"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16 + Theme.navBarHeight + 12
        iconName: "person_add"
        text: "Create user"
        enabled: !vm.busy
        onClicked: vm.create()
    }

    BottomSheet {
        id: createSheet
        objectName: "createUserSheet"
        focus: true
        // Follows its content.
        height: implicitHeight
        onClosed: vm.finishCreateSheet(false)
        onOpened: nameField.forceActiveFocus()
        ColumnLayout {
            id: form
            x: (createSheet.width - width) / 2
            width: Math.min(560, createSheet.width - 40)
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: "Create user"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 19
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                Layout.fillWidth: true
                text: "They start with the shared categories, their settings and one wallet, Main."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.surfaceVariantInk
            }
            FilledTextField {
                id: nameField
                objectName: "newUserName"
                Layout.fillWidth: true
                label: "Name"
                text: vm.newName
                onTextEdited: vm.newName = text
                onAccepted: emailField.forceActiveFocus()
            }
            FilledTextField {
                id: emailField
                objectName: "newUserEmail"
                Layout.fillWidth: true
                label: "Email"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                text: vm.newEmail
                onTextEdited: vm.newEmail = text
                onAccepted: passwordField.forceActiveFocus()
            }
            FilledTextField {
                id: passwordField
                objectName: "newUserPassword"
                Layout.fillWidth: true
                label: "Temporary password"
                // Typed in the clear, to be handed on.
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                text: vm.newPassword
                onTextEdited: vm.newPassword = text
                onAccepted: vm.finishCreateSheet(true)
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: -6
                leftPadding: Theme.fieldInsetH
                text: "8+ characters with letters and numbers"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
            ThemedSwitch {
                id: adminSwitch
                objectName: "newUserAdmin"
                Layout.fillWidth: true
                text: "Administrator"
                font.family: Theme.fontFamily
                checked: vm.newAdmin
                onToggled: vm.newAdmin = checked
            }
            FilledButton {
                objectName: "createUserButton"
                Layout.fillWidth: true
                Layout.bottomMargin: 20
                text: "Create user"
                onClicked: vm.finishCreateSheet(true)
            }
        }
    }
}
