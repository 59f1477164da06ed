import QtQuick
import QtQuick.Layouts
import Elmaro

// The administrator console: the overview, the users and the Account page lie on top of each other,
// all built when the console opens (so both requests start at once and each page keeps its state), and
// only the selected one shows; the floating glass bar below chooses between them.
Item {
    id: shell
    objectName: "adminShell"
    property int currentIndex: 0

    readonly property var tabs: [
        // The icon is outlined, and filled while its tab is current.
        { label: "Overview", icon: "speed" },
        { label: "Users", icon: "group" },
        { label: "Account", icon: "person" }
    ]

    Item {
        id: pages
        anchors.fill: parent
        AdminOverviewScreen {
            objectName: "adminOverviewPage"
            anchors.fill: parent
            visible: shell.currentIndex === 0
        }
        AdminUsersScreen {
            objectName: "adminUsersPage"
            anchors.fill: parent
            visible: shell.currentIndex === 1
        }
        ProfileScreen {
            objectName: "adminAccountPage"
            anchors.fill: parent
            visible: shell.currentIndex === 2
        }
    }

    Glass {
        id: bar
        objectName: "adminBar"
        radius: 34
        blur: 22
        behind: pages
        height: Theme.navBarHeight
        width: Math.min(parent.width - 32, 420)
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 12 }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            spacing: 0
            Repeater {
                model: shell.tabs
                ShellTab {
                    required property int index
                    required property var modelData
                    objectName: "adminTab" + index
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    label: modelData.label
                    iconName: modelData.icon
                    current: shell.currentIndex === index
                    onTapped: shell.currentIndex = index
                }
            }
        }
    }
}
