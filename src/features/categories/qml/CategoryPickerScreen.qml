import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The category picker: the order switch, the type switch when asked for, the search and the list that
// starts with "New category". It closes with the chosen Category, or with nothing on the way back.
Item {
    id: page
    property bool income: false
    property var selectedId
    property bool showTypeToggle: false
    property bool canGoBack: false
    signal done(var result)

    CategoryPickerViewModel {
        id: vm
        income: page.income
        selectedId: typeof page.selectedId === "string" ? page.selectedId : ""
        onDone: (result) => page.done(result)
    }
    Component.onCompleted: Qt.callLater(() => search.forceActiveFocus())

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: "Select category"
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
            IconButton {
                objectName: "orderSwitch"
                iconName: vm.byUsage ? "local_fire_department" : "sort"
                filledIcon: vm.byUsage
                iconColor: vm.byUsage ? Theme.tertiary : Theme.surfaceInk
                text: vm.byUsage ? "Sorted by frequency" : "Default order"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.byUsage = !vm.byUsage
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 12
            Segmented {
                objectName: "typeSwitch"
                Layout.fillWidth: true
                visible: page.showTypeToggle
                items: [{ value: false, label: "Expense" }, { value: true, label: "Income" }]
                selected: vm.income
                onChanged: (value) => vm.income = value
            }
            FilledTextField {
                id: search
                objectName: "searchField"
                Layout.fillWidth: true
                label: "Search categories"
                leadingIcon: "search"
                text: vm.query
                onTextEdited: vm.query = text
                onAccepted: if (vm.rows.count > 0) vm.pick(0)
            }
        }

        ListView {
            id: list
            objectName: "pickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            model: vm.rows
            boundsBehavior: Flickable.StopAtBounds
            // The rows stand in the page's centred column: the search's 640 with the rows' own insets.
            readonly property real rowWidth: Math.min(width, 640 + 32)
            readonly property real rowX: (width - rowWidth) / 2
            // A rebuild of the rows keeps "New category" in view when the list was at its top.
            property bool wasAtTop: true
            Connections {
                target: vm.rows
                function onModelAboutToBeReset() { list.wasAtTop = list.atYBeginning }
                function onModelReset() { if (list.wasAtTop) list.positionViewAtBeginning() }
            }
            header: Column {
                width: list.width
                height: 64 // known at once: a header that grows later would open the list scrolled past it
                AbstractButton {
                    id: newRow
                    objectName: "newCategoryRow"
                    x: list.rowX
                    width: list.rowWidth
                    height: 64
                    padding: 0
                    leftPadding: 16
                    rightPadding: 16
                    text: "New category"
                    Accessible.name: text
                    enabled: !vm.busy
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: vm.newCategory()
                    background: Rectangle {
                        color: newRow.down ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.10)
                                           : newRow.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.05)
                                           : "transparent"
                        FocusRing {
                            anchors.margins: 2
                            shown: newRow.visualFocus
                            shapeRadius: 12
                        }
                    }
                    contentItem: RowLayout {
                        spacing: 14
                        Rectangle {
                            width: 40
                            height: 40
                            radius: 20
                            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
                            KitIcon {
                                anchors.centerIn: parent
                                name: "add"
                                size: 24
                                color: Theme.primary
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "New category"
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.bold: true
                            color: Theme.primaryStrong
                        }
                    }
                }
            }
            // Right under "New category" when no row was built.
            footer: EmptyView {
                objectName: "noMatch"
                x: list.rowX
                width: list.rowWidth
                visible: vm.rows.count === 0
                height: visible ? implicitHeight : 0
                icon: "category"
                title: "No categories match"
            }
            delegate: Column {
                id: entry
                required property int index
                required property string name
                required property string emoji
                required property string colorHex
                required property string countText
                required property bool child
                required property bool groupEnd
                required property bool selected
                width: list.width
                CategoryTile {
                    objectName: "pickerRow" + entry.index
                    x: list.rowX
                    width: list.rowWidth
                    name: entry.name
                    emoji: entry.emoji
                    colorHex: entry.colorHex
                    child: entry.child
                    selected: entry.selected
                    onClicked: vm.pick(entry.index)
                    KitIcon {
                        objectName: "selectedMark"
                        visible: entry.selected
                        name: "check_circle"
                        filled: true
                        size: 22
                        color: Theme.primary
                    }
                    Text {
                        objectName: "usageText"
                        visible: !entry.selected && entry.countText !== ""
                        text: entry.countText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.surfaceVariantInk
                    }
                }
                HairlineDivider {
                    visible: entry.groupEnd
                    x: list.rowX
                    width: list.rowWidth
                }
            }
        }
    }
}
