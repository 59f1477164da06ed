import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQml.Models
import Elmaro

// The transactions list, unfiltered (the shell's tab) or for one category, event, person or wallet: the
// title bar with the wallet switch or the search, the month tabs, the summary card, and the day cards or
// the view by category, under a pull-to-refresh. Every text and figure comes from the view model; the
// list reuses its delegates and reads each row from the snapshot when it comes into view.
Item {
    id: page
    objectName: "transactionsScreen"
    property string categoryId
    property string eventId
    property string personId
    property string walletId
    property string title
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(640, width - 24)

    TransactionsScreenViewModel {
        id: vm
        categoryId: page.categoryId
        eventId: page.eventId
        personId: page.personId
        walletId: page.walletId
        title: page.title
    }

    // The title bar: back, the wallet switch or the search field, the search button and the menu.
    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: 56
        spacing: 4

        IconButton {
            objectName: "pageBack"
            visible: page.canGoBack
            iconName: "arrow_back"
            text: "Back"
            onClicked: page.done(undefined)
        }

        T.AbstractButton {
            id: walletSwitch
            objectName: "walletSwitch"
            visible: !vm.searching
            Layout.fillWidth: true
            Layout.leftMargin: page.canGoBack ? 4 : 12
            implicitHeight: 44
            text: vm.switchLabel
            Accessible.name: text
            onClicked: walletMenu.popup(walletSwitch, 0, walletSwitch.height)
            contentItem: RowLayout {
                spacing: 2
                Text {
                    objectName: "switchLabel"
                    Layout.maximumWidth: walletSwitch.width - 26
                    text: walletSwitch.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleBarTextSize
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                KitIcon {
                    name: "arrow_drop_down"
                    size: 24
                }
                Item { Layout.fillWidth: true }
            }
            background: Item {
                FocusRing {
                    shown: walletSwitch.visualFocus
                    shapeRadius: 12
                }
            }
            AppMenu {
                id: walletMenu
                objectName: "walletMenu"
                entries: vm.walletMenu
                entry: AppMenuItem {
                    required property var modelData
                    objectName: "walletChoice"
                    text: modelData.text
                    onTriggered: vm.chooseWallet(modelData.id)
                }
            }
        }

        TextField {
            id: searchField
            objectName: "searchField"
            visible: vm.searching
            Layout.fillWidth: true
            Layout.leftMargin: page.canGoBack ? 0 : 8
            placeholderText: "Search note, category, wallet\u2026"
            text: vm.query
            background: Item {}
            font.family: Theme.fontFamily
            font.pixelSize: 17
            color: Theme.surfaceInk
            onTextEdited: vm.query = text
            onVisibleChanged: if (visible) forceActiveFocus()
            // Escape closes the search here rather than going back from the page.
            Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Escape
            Keys.onEscapePressed: vm.toggleSearch()
        }

        IconButton {
            objectName: "searchButton"
            iconName: vm.searching ? "close" : "search"
            text: vm.searching ? "Close search" : "Search"
            onClicked: vm.toggleSearch()
        }
        IconButton {
            id: more
            objectName: "listMenuButton"
            Layout.rightMargin: 8
            iconName: "more_vert"
            text: "More"
            onClicked: listMenu.popup(more, 0, more.height)
            AppMenu {
                id: listMenu
                AppMenuItem {
                    objectName: "menuByCategory"
                    text: vm.viewMenuText
                    onTriggered: vm.toggleByCategory()
                }
                AppMenuItem {
                    objectName: "menuAllTime"
                    text: vm.timeMenuText
                    onTriggered: vm.toggleAllTime()
                }
            }
        }
    }

    // The month tabs, newest at the right end, "FUTURE" last.
    ListView {
        id: tabs
        objectName: "monthTabs"
        visible: vm.tabsShown
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 44 : 0
        orientation: ListView.Horizontal
        spacing: 6
        leftMargin: 12
        rightMargin: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: vm.tabLabels.length + 1
        delegate: T.AbstractButton {
            id: tab
            required property int index
            readonly property bool isFuture: index === vm.tabLabels.length
            readonly property bool selected: isFuture ? vm.future : (!vm.future && vm.index === index)
            objectName: isFuture ? "tabFuture" : "monthTab" + index
            text: isFuture ? "FUTURE" : vm.tabLabels[index]
            Accessible.name: text
            Accessible.checkable: true
            Accessible.checked: selected
            implicitHeight: 36
            implicitWidth: label.implicitWidth + 28
            y: 4
            onClicked: isFuture ? vm.selectFuture() : vm.selectMonth(index)
            onSelectedChanged: if (selected) tabsWheel.reveal(tab)
            contentItem: Text {
                id: label
                text: tab.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: tab.selected ? Font.DemiBold : Font.Normal
                color: tab.selected ? Theme.inverseSurfaceInk : Theme.surfaceVariantInk
                Behavior on color { ColorAnimation { duration: 220 } }
            }
            background: Rectangle {
                radius: height / 2
                color: tab.selected ? Theme.inverseSurface : "transparent"
                border.width: tab.selected ? 0 : 1
                border.color: Theme.outlineVariant
                Behavior on color { ColorAnimation { duration: 220 } }
                FocusRing {
                    shown: tab.visualFocus
                    shapeRadius: parent.radius
                }
            }
        }
        Component.onCompleted: positionViewAtEnd()
        onCountChanged: positionViewAtEnd()
    }
    SidewaysScroll {
        id: tabsWheel
        objectName: "monthTabsWheel"
        row: tabs
    }

    // The summary card, then the empty view when nothing is listed.
    Component {
        id: summaryHeader
        Column {
            width: list.width
            spacing: 0
            Item { width: 1; height: 8 }
            Rectangle {
                objectName: "summaryCard"
                x: (parent.width - width) / 2
                width: page.contentWidth
                height: lines.implicitHeight + 28
                radius: Theme.cardRadius
                color: Theme.surfaceContainerLow
                Column {
                    id: lines
                    x: 18
                    y: 14
                    width: parent.width - 36
                    spacing: 6
                    Repeater {
                        model: vm.summaryLines
                        delegate: Item {
                            required property var modelData
                            width: lines.width
                            height: modelData.divider ? 9 : row.implicitHeight
                            HairlineDivider {
                                visible: modelData.divider
                                width: parent.width
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            RowLayout {
                                id: row
                                visible: !modelData.divider
                                width: parent.width
                                Text {
                                    objectName: "summaryLabel"
                                    Layout.fillWidth: true
                                    text: modelData.label
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: Theme.fontFamily
                                    font.pixelSize: modelData.emphasised ? 16 : 14
                                    font.weight: modelData.emphasised ? Font.DemiBold : Font.Normal
                                    color: modelData.emphasised ? Theme.surfaceInk : Theme.surfaceVariantInk
                                }
                                Text {
                                    objectName: "summaryNoRate"
                                    visible: text !== ""
                                    text: modelData.note || ""
                                    textFormat: Text.PlainText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 11
                                    color: AppColors.orange
                                }
                                Text {
                                    objectName: "summaryAmount"
                                    text: modelData.text
                                    textFormat: Text.PlainText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: modelData.emphasised ? 16 : 14
                                    font.weight: modelData.emphasised ? Font.Bold : Font.DemiBold
                                    color: modelData.tone === "brand" ? AppColors.brand
                                         : modelData.tone === "red" ? AppColors.red : Theme.surfaceInk
                                }
                            }
                        }
                    }
                }
            }
            EmptyView {
                objectName: "transactionsEmpty"
                visible: vm.empty
                width: parent.width
                height: visible ? implicitHeight : 0
                icon: "receipt_long"
                title: vm.emptyTitle
                message: vm.emptyMessage
            }
            Item { width: 1; height: 10 }
        }
    }

    ListView {
        id: list
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        reuseItems: true
        cacheBuffer: 400
        header: summaryHeader
        footer: Item { width: 1; height: 96 }
        // A pull past the top refreshes when it is let go.
        property bool armed: false
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -72) armed = true
        onDraggingChanged: if (!dragging && armed) { armed = false; vm.refresh() }
        ScrollBar.vertical: ScrollBar {}
        objectName: "transactionList"
        visible: !vm.byCategory
        model: vm.rows
        section.property: "day"
        section.criteria: ViewSection.FullString
        section.delegate: Item {
            id: dayHead
            required property string section
            readonly property var head: vm.rows.dayHeader(section)
            objectName: "dayHeader"
            width: list.width
            height: 72
            opacity: 0
            Component.onCompleted: fade.start()
            SequentialAnimation {
                id: fade
                PauseAnimation { duration: 20 * Math.max(0, Math.min(10, dayHead.head.index || 0)) }
                NumberAnimation { target: dayHead; property: "opacity"; to: 1; duration: 250 }
            }
            Rectangle {
                x: (parent.width - width) / 2
                y: 10
                width: page.contentWidth
                height: parent.height - 10
                radius: Theme.cardRadius
                color: Theme.surfaceContainerLow
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.radius
                    color: parent.color
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 10
                    Text {
                        objectName: "dayNumber"
                        text: dayHead.head.day || ""
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 28
                        font.weight: Font.DemiBold
                        color: Theme.surfaceInk
                    }
                    Column {
                        Layout.fillWidth: true
                        Text {
                            objectName: "dayName"
                            text: dayHead.head.name || ""
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: Theme.surfaceVariantInk
                        }
                        Text {
                            objectName: "dayMonth"
                            text: dayHead.head.month || ""
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.surfaceVariantInk
                        }
                    }
                    Text {
                        objectName: "dayNoRate"
                        visible: text !== ""
                        Layout.maximumWidth: 120
                        text: dayHead.head.noRate || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: AppColors.orange
                    }
                    AmountText {
                        objectName: "dayTotal"
                        amount: dayHead.head.total || 0
                        currency: dayHead.head.currency || ""
                        font.pixelSize: 14
                    }
                }
            }
        }
        delegate: T.AbstractButton {
            id: txnRow
            required property int index
            required property string title
            required property string subtitle
            required property real amount
            required property string emoji
            required property string colorHex
            required property string avatarLabel
            required property bool recurring
            required property bool excluded
            required property bool notSynced
            required property string currency
            required property bool lastInDay
            required property int dayIndex
            objectName: "txnRow"
            onClicked: vm.openRow(index)
            // A day's rows fade in with its header; a reused row is shown at once.
            opacity: 0
            Component.onCompleted: rowFade.start()
            ListView.onReused: { rowFade.stop(); opacity = 1 }
            SequentialAnimation {
                id: rowFade
                PauseAnimation { duration: 20 * Math.max(0, Math.min(10, txnRow.dayIndex)) }
                NumberAnimation { target: txnRow; property: "opacity"; to: 1; duration: 250 }
            }
            width: ListView.view.width
            height: 66 + (lastInDay ? 10 : 0)
            text: title
            Accessible.name: title + ", " + subtitle
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            background: Item {
                Rectangle {
                    x: (parent.width - width) / 2
                    width: page.contentWidth
                    height: 66 + (txnRow.lastInDay ? 10 : 0)
                    radius: txnRow.lastInDay ? Theme.cardRadius : 0
                    color: Theme.surfaceContainerLow
                    Rectangle {
                        visible: txnRow.lastInDay
                        anchors.left: parent.left
                        anchors.right: parent.right
                        height: parent.radius
                        color: parent.color
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.bottomMargin: txnRow.lastInDay ? 10 : 0
                        color: Theme.surfaceInk
                        opacity: txnRow.down ? 0.08 : txnRow.hovered ? 0.04 : 0
                    }
                    FocusRing {
                        shown: txnRow.visualFocus
                        shapeRadius: 8
                    }
                }
            }
            contentItem: Item {
                RowLayout {
                    x: (txnRow.width - page.contentWidth) / 2 + 14
                    width: page.contentWidth - 28
                    height: 66
                    spacing: 12
                    CategoryAvatar {
                        size: 46
                        emoji: txnRow.emoji
                        colorHex: txnRow.colorHex
                        label: txnRow.avatarLabel
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 3
                        Row {
                            width: parent.width
                            spacing: 6
                            Text {
                                objectName: "txnTitle"
                                width: Math.min(implicitWidth, parent.width - tags.width - 6)
                                text: txnRow.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Medium
                                color: Theme.surfaceInk
                            }
                            Row {
                                id: tags
                                spacing: 4
                                anchors.verticalCenter: parent.verticalCenter
                                Tag { visible: txnRow.recurring; text: "recurring"; tone: AppColors.blue }
                                Tag { visible: txnRow.excluded; text: "excluded"; tone: AppColors.slate }
                                Tag { visible: txnRow.notSynced; text: "not synced"; tone: AppColors.orange }
                            }
                        }
                        Text {
                            objectName: "txnSubtitle"
                            visible: text.length > 0
                            width: parent.width
                            text: txnRow.subtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.surfaceVariantInk
                        }
                    }
                    AmountText {
                        objectName: "txnAmount"
                        amount: txnRow.amount
                        currency: txnRow.currency
                        font.pixelSize: 15
                    }
                }
            }
        }
    }

    component Tag: Rectangle {
        property alias text: tagText.text
        property color tone
        objectName: "tag"
        width: visible ? tagText.implicitWidth + 10 : 0
        height: tagText.implicitHeight + 4
        radius: 6
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
        Text {
            id: tagText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 10
            font.bold: true
            color: parent.tone
        }
    }

    ListView {
        id: byCategoryList
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        reuseItems: true
        cacheBuffer: 400
        header: summaryHeader
        footer: Item { width: 1; height: 96 }
        // A pull past the top refreshes when it is let go.
        property bool armed: false
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -72) armed = true
        onDraggingChanged: if (!dragging && armed) { armed = false; vm.refresh() }
        ScrollBar.vertical: ScrollBar {}
        objectName: "byCategoryList"
        visible: vm.byCategory
        model: vm.byCategory ? vm.groups : null
        delegate: T.AbstractButton {
            id: groupRow
            required property int index
            required property string title
            required property string emoji
            required property string colorHex
            required property string avatarLabel
            required property real sum
            required property string countText
            required property real percent
            required property bool tappable
            required property string currency
            objectName: "categoryGroup"
            width: ListView.view.width
            height: 70
            enabled: tappable
            focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
            text: title
            Accessible.name: title
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: vm.openGroup(index)
            background: Rectangle {
                x: (parent.width - width) / 2
                y: 3
                width: page.contentWidth
                height: parent.height - 6
                radius: Theme.listTileRadius
                color: Theme.surfaceContainerLow
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Theme.surfaceInk
                    opacity: groupRow.down ? 0.08 : groupRow.hovered ? 0.04 : 0
                }
                FocusRing {
                    shown: groupRow.visualFocus
                    shapeRadius: parent.radius
                }
            }
            contentItem: Item {
                RowLayout {
                    x: (groupRow.width - page.contentWidth) / 2 + 14
                    width: page.contentWidth - 28
                    height: groupRow.height
                    spacing: 12
                    CategoryAvatar {
                        size: 40
                        emoji: groupRow.emoji
                        colorHex: groupRow.colorHex
                        label: groupRow.avatarLabel
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            objectName: "groupTitle"
                            width: parent.width
                            text: groupRow.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Medium
                            color: Theme.surfaceInk
                        }
                        RowLayout {
                            width: parent.width
                            spacing: 8
                            ProgressBar {
                                objectName: "groupBar"
                                Layout.fillWidth: true
                                height: 6
                                Layout.preferredHeight: 6
                                percent: groupRow.percent
                                color: groupRow.sum < 0 ? AppColors.red : AppColors.brand
                            }
                            Text {
                                objectName: "groupCount"
                                text: groupRow.countText
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.surfaceVariantInk
                            }
                        }
                    }
                    AmountText {
                        objectName: "groupSum"
                        amount: groupRow.sum
                        currency: groupRow.currency
                        font.pixelSize: 15
                    }
                }
            }
        }
    }

    // The refresh indicator stays while the synchronisation runs.
    Rectangle {
        objectName: "refreshIndicator"
        visible: vm.refreshing
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: tabs.bottom
        anchors.topMargin: 8
        width: 40
        height: 40
        radius: 20
        color: Theme.surfaceContainerHigh
        Spinner {
            anchors.centerIn: parent
            size: 20
            color: Theme.primary
        }
    }
}
