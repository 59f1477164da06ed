import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The categories of one type as a two-level tree: the archived switch, the type switch, a tile per
// category with its menu, and the wide button that adds one.
Item {
    id: page
    property bool canGoBack: false
    signal done(var result)

    CategoriesScreenViewModel { id: vm }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: "Categories"
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
            IconButton {
                objectName: "archivedSwitch"
                iconName: "archive"
                filledIcon: vm.showArchived
                text: vm.showArchived ? "Hide archived" : "Show archived"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.showArchived = !vm.showArchived
            }
        }
        Segmented {
            objectName: "typeSwitch"
            Layout.fillWidth: true
            Layout.maximumWidth: 608
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            items: [{ value: false, label: "Expense" }, { value: true, label: "Income" }]
            selected: vm.showIncome
            onChanged: (value) => vm.showIncome = value
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8

            EmptyView {
                objectName: "noCategories"
                anchors.left: parent.left
                anchors.right: parent.right
                visible: vm.rows.count === 0
                icon: "category"
                title: "No categories yet"
                message: "Sync to get the default list, or add your own."
            }
            ListView {
                id: list
                objectName: "categoryList"
                anchors.fill: parent
                clip: true
                model: vm.rows
                boundsBehavior: Flickable.StopAtBounds
                // Room for the floating button below the last tile.
                footer: Item { width: 1; height: addButton.height + 32 }
                delegate: Column {
                    id: entry
                    required property int index
                    required property string name
                    required property string emoji
                    required property string colorHex
                    required property string subtitle
                    required property bool child
                    required property bool groupEnd
                    required property bool archived
                    width: list.width
                    CategoryTile {
                        objectName: "categoryTile" + entry.index
                        width: parent.width
                        name: entry.name
                        emoji: entry.emoji
                        colorHex: entry.colorHex
                        subtitle: entry.subtitle
                        child: entry.child
                        archived: entry.archived
                        onClicked: vm.open(entry.index, "edit")
                        IconButton {
                            id: more
                            objectName: "tileMenu" + entry.index
                            iconName: "more_vert"
                            iconColor: Theme.surfaceVariantInk
                            text: "More for " + entry.name
                            onClicked: menu.popup(more, 0, more.height)
                            AppMenu {
                                id: menu
                                AppMenuItem {
                                    objectName: "menuEdit"
                                    text: "Edit"
                                    onTriggered: vm.open(entry.index, "edit")
                                }
                                AppMenuItem {
                                    objectName: "menuSub"
                                    text: "Add subcategory"
                                    visible: !entry.child
                                    height: visible ? implicitHeight : 0
                                    onTriggered: vm.open(entry.index, "sub")
                                }
                                AppMenuItem {
                                    objectName: "menuTx"
                                    text: "Transactions"
                                    onTriggered: vm.open(entry.index, "tx")
                                }
                            }
                        }
                    }
                    HairlineDivider {
                        visible: entry.groupEnd
                        width: parent.width
                    }
                }
            }

            FilledButton {
                id: addButton
                objectName: "newCategoryButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                height: 56
                leftPadding: 20
                rightPadding: 24
                text: "New category"
                leadingIcon: "add"
                onClicked: vm.newCategory()
            }
        }
    }
}
