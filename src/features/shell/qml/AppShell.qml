import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Elmaro

// The frame of the signed-in application: four branches, each with its own page stack, a navigation
// rail on windows 840 wide or more and a floating glass bar with the add button below that. In both
// layouts the add button and the transactions and budgets tabs carry the app tour's keys.
Item {
    id: shell
    objectName: "appShell"
    readonly property bool wide: width >= 840
    readonly property alias controller: controller
    readonly property int currentIndex: controller.currentIndex

    readonly property var tabs: [
        // The icon is outlined, and filled while its tab is current.
        { label: "Home", icon: "home", page: "HomeScreen.qml" },
        { label: "Transactions", icon: "receipt_long", page: "TransactionsScreen.qml" },
        { label: "Budgets", icon: "pie_chart", page: "BudgetsScreen.qml" },
        { label: "Account", icon: "person", page: "ProfileScreen.qml" }
    ]

    // The tour's keys of the tabs, by index.
    readonly property var tourKeys: ["", "tour-transactions", "tour-budgets", ""]

    AppShellController {
        id: controller
        onBranchReset: index => {
            const stack = branches.itemAt(index);
            if (stack && stack.depth > 1) stack.pop(stack.get(0));
        }
    }

    // The back keys of the root reach here when nothing lies above the shell: the current branch goes
    // back one page.
    function goBack() {
        const stack = branches.itemAt(controller.currentIndex);
        if (!stack || stack.depth <= 1) return false;
        stack.pop();
        return true;
    }

    // Ctrl+1 to Ctrl+4 are the tabs and Ctrl+N the add button, while the shell shows with nothing above
    // it; a modal popup blocks them as well.
    component TabKey: Shortcut {
        required property int tab
        sequence: "Ctrl+" + (tab + 1)
        enabled: shell.enabled && !controller.covered
        onActivated: controller.go(tab)
    }
    TabKey { tab: 0 }
    TabKey { tab: 1 }
    TabKey { tab: 2 }
    TabKey { tab: 3 }
    Shortcut {
        sequence: "Ctrl+N"
        enabled: shell.enabled && !controller.covered
        onActivated: controller.add()
    }

    // Wide: the rail at the left, the add button as its header.
    Rectangle {
        id: rail
        objectName: "navigationRail"
        visible: shell.wide
        width: 96
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        color: Theme.glass

        Column {
            id: railColumn
            width: parent.width
            y: 8
            spacing: 0
            FloatingButton {
                objectName: "railAdd"
                TourKeys.key: "tour-add"
                anchors.horizontalCenter: parent.horizontalCenter
                iconName: "add"
                text: "Add transaction"
                onClicked: controller.add()
            }
            Item { width: 1; height: 12 }
            Repeater {
                model: shell.tabs
                delegate: T.TabButton {
                    id: railTab
                    objectName: "railTab" + index
                    TourKeys.key: shell.tourKeys[index]
                    readonly property bool current: controller.currentIndex === index
                    width: railColumn.width
                    height: 72
                    padding: 0
                    text: modelData.label
                    Accessible.name: text
                    Accessible.checkable: true
                    Accessible.checked: current
                    checkable: false
                    checked: current
                    onClicked: controller.go(index)
                    background: Item {}
                    contentItem: Item {
                        Column {
                            anchors.centerIn: parent
                            spacing: 4
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 56; height: 32; radius: 16
                                color: current ? Theme.navIndicator : "transparent"
                                KitIcon {
                                    objectName: "tabIcon"
                                    anchors.centerIn: parent
                                    name: modelData.icon
                                    filled: current
                                    size: 24
                                    color: current ? Theme.surfaceInk : Theme.surfaceVariantInk
                                }
                                FocusRing {
                                    shown: railTab.visualFocus
                                    shapeRadius: parent.radius
                                }
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.label
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: current ? Font.DemiBold : Font.Normal
                                color: current ? Theme.surfaceInk : Theme.surfaceVariantInk
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: 1
            color: Theme.hairline
        }
    }

    // The branch stacks, created when first shown; after the rail, so that Tab reaches the rail first.
    // A page pushed in a branch hears that it can go back, and leaves by done() or the back keys.
    StackLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: shell.wide ? rail.width : 0
        currentIndex: controller.currentIndex
        Repeater {
            id: branches
            model: shell.tabs.length
            StackView {
                id: branch
                objectName: "branch" + index
                readonly property bool shown: StackLayout.isCurrentItem
                function ensure() {
                    if (shown && depth === 0)
                        push(Qt.resolvedUrl("qrc:/qt/qml/Elmaro/" + shell.tabs[index].page), {}, StackView.Immediate);
                }
                onShownChanged: ensure()
                Component.onCompleted: ensure()
                // A push or a pop changes both, in either order; the last one tells the page the truth.
                function tellPage() {
                    if (currentItem && currentItem.canGoBack !== undefined) currentItem.canGoBack = depth > 1;
                }
                onCurrentItemChanged: tellPage()
                onDepthChanged: tellPage()
                Connections {
                    target: branch.currentItem
                    ignoreUnknownSignals: true
                    function onDone() { if (branch.depth > 1) branch.pop() }
                }
            }
        }
    }

    // Narrow: the floating glass bar over the page, made while the window is narrow.
    Loader {
        height: 68
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: 16; rightMargin: 16; bottomMargin: 12 }
        active: !shell.wide
        sourceComponent: bottomBar
    }
    Component {
        id: bottomBar
        Glass {
            objectName: "bottomBar"
            radius: 34
            blur: 22
            behind: layout

            // The tabs at either side of the add button; the model gives the tab's index.
            Component {
                id: barTab
                ShellTab {
                    required property int modelData
                    objectName: "barTab" + modelData
                    TourKeys.key: shell.tourKeys[modelData]
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    label: shell.tabs[modelData].label
                    iconName: shell.tabs[modelData].icon
                    current: controller.currentIndex === modelData
                    onTapped: controller.go(modelData)
                }
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                spacing: 0
                Repeater {
                    model: [0, 1]
                    delegate: barTab
                }
                Item {
                    Layout.preferredWidth: 54 + 12
                    Layout.fillHeight: true
                    SoftShadow {
                        source: addButton
                        verticalOffset: 6
                        cornerRadius: addButton.height / 2
                        blur: 18
                        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.35)
                    }
                    AbstractButton {
                        id: addButton
                        objectName: "barAdd"
                        TourKeys.key: "tour-add"
                        anchors.centerIn: parent
                        width: 54; height: 54
                        padding: 0
                        text: "Add transaction"
                        Accessible.name: text
                        Keys.onPressed: (event) => {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat) {
                                event.accepted = true;
                                addButton.clicked();
                            }
                        }
                        ToolTip.visible: hovered
                        ToolTip.text: text
                        onClicked: controller.add()
                        background: Rectangle {
                            radius: width / 2
                            color: Theme.inverseSurface
                            FocusRing {
                                shown: addButton.visualFocus
                                shapeRadius: parent.radius
                            }
                        }
                        contentItem: Item {
                            KitIcon {
                                anchors.centerIn: parent
                                name: "add"
                                size: 28
                                color: Theme.inverseSurfaceInk
                            }
                        }
                    }
                }
                Repeater {
                    model: [2, 3]
                    delegate: barTab
                }
            }
        }
    }
}
