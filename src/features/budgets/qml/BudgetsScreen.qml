import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The budgets page: the title with the sync chip, the summary of the current budgets, the Running and
// Finished tabs, the cards of the chosen tab (or its empty view) under a pull-to-refresh, and the
// floating "Create budget". Every text and figure comes from the view model.
Item {
    id: page
    objectName: "budgetsScreen"
    property bool canGoBack: false
    readonly property string title: "Budgets"
    signal done(var result)

    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(640, width - 32)
    // In the shell's narrow layout the floating bar covers the bottom of the page.
    readonly property real bottomInset: !canGoBack && width < 744 ? Theme.navBarHeight + 12 : 0

    BudgetsScreenViewModel {
        id: vm
    }

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 12
        height: 56
        spacing: 4
        IconButton {
            objectName: "pageBack"
            visible: page.canGoBack
            iconName: "arrow_back"
            text: "Back"
            onClicked: page.done(undefined)
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: page.canGoBack ? 4 : 16
            text: page.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleBarTextSize
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        SyncChip {
            model: vm.chip
        }
    }

    Component {
        id: head
        Column {
            width: list.width
            spacing: 14
            topPadding: 4
            bottomPadding: 14

            Item {
                id: summaryHolder
                visible: vm.summaryShown
                x: (parent.width - width) / 2
                width: page.contentWidth
                height: visible ? summary.implicitHeight : 0
                GlassCard {
                    id: summary
                    objectName: "budgetSummary"
                    width: parent.width
                    implicitHeight: summaryRow.implicitHeight + 36
                    opacity: 0
                    y: 0.05 * implicitHeight
                    ParallelAnimation {
                        running: summaryHolder.visible
                        NumberAnimation { target: summary; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutQuad }
                        NumberAnimation { target: summary; property: "y"; from: 0.05 * summary.implicitHeight; to: 0; duration: 300; easing.type: Easing.OutQuad }
                    }
                    RowLayout {
                        id: summaryRow
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: 18
                        ProgressRing {
                            id: summaryRing
                            objectName: "summaryRing"
                            size: 104
                            stroke: 11
                            percent: vm.summaryPercent
                            color: vm.summaryColor
                            Column {
                                anchors.centerIn: parent
                                Text {
                                    objectName: "summaryPercent"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    // A figure far over the limit shrinks to stay inside the ring.
                                    width: summaryRing.size - 2 * summaryRing.stroke - 12
                                    horizontalAlignment: Text.AlignHCenter
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: 10
                                    elide: Text.ElideRight
                                    text: vm.summaryPercentText
                                    textFormat: Text.PlainText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 22
                                    font.weight: Font.Bold
                                    color: Theme.surfaceInk
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: "used"
                                    textFormat: Text.PlainText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    color: Theme.surfaceVariantInk
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                text: "Amount you can spend"
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                color: Theme.surfaceVariantInk
                            }
                            Text {
                                objectName: "canSpend"
                                Layout.fillWidth: true
                                text: vm.canSpendText
                                textFormat: Text.PlainText
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 14
                                font.family: Theme.fontFamily
                                font.pixelSize: 26
                                font.weight: Font.Bold
                                color: vm.canSpendNegative ? AppColors.red : AppColors.brand
                            }
                            NoRateNote {
                                objectName: "summaryNoRate"
                                Layout.fillWidth: true
                                text: vm.summaryNoRate
                            }
                            Item { width: 1; height: 4 }
                            Repeater {
                                model: vm.summaryRows
                                delegate: RowLayout {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Text {
                                        Layout.fillWidth: true
                                        text: modelData.label
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 13
                                        color: Theme.surfaceVariantInk
                                    }
                                    Text {
                                        objectName: "summaryValue"
                                        text: modelData.value
                                        textFormat: Text.PlainText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 13
                                        font.weight: Font.Bold
                                        color: Theme.surfaceInk
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Segmented {
                id: tabs
                objectName: "budgetTabs"
                x: (parent.width - width) / 2
                width: page.contentWidth
                items: vm.segments
                selected: vm.showFinished
                onChanged: (value) => vm.choose(value)
            }
            EmptyView {
                objectName: "budgetsEmpty"
                visible: vm.empty
                x: (parent.width - width) / 2
                width: page.contentWidth
                height: visible ? implicitHeight : 0
                icon: "pie_chart"
                title: vm.emptyTitle
                message: vm.emptyMessage
                actionLabel: vm.emptyAction
                onAction: vm.create()
            }
        }
    }

    ListView {
        id: list
        objectName: "budgetList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 12
        header: head
        footer: Item { width: 1; height: 96 + page.bottomInset }
        model: vm.cards
        keyNavigationEnabled: true
        activeFocusOnTab: false
        // A pull past the top refreshes when it is let go.
        property bool armed: false
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -72) armed = true
        onDraggingChanged: if (!dragging && armed) { armed = false; vm.refresh() }
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: slot
            required property int index
            required property string emoji
            required property string colorHex
            required property string title
            required property string subtitle
            required property string amount
            required property string leftText
            required property bool overspent
            required property real percent
            required property color barColor
            required property string spentText
            required property string paceText
            required property real marker
            required property string noRate
            width: list.width
            height: budgetCard.implicitHeight
            BudgetCard {
                id: budgetCard
                objectName: "budgetCard" + slot.index
                x: (slot.width - width) / 2
                width: page.contentWidth
                emoji: slot.emoji
                colorHex: slot.colorHex
                title: slot.title
                subtitle: slot.subtitle
                amount: slot.amount
                leftText: slot.leftText
                overspent: slot.overspent
                percent: slot.percent
                barColor: slot.barColor
                spentText: slot.spentText
                paceText: slot.paceText
                marker: slot.marker
                noRate: slot.noRate
                focusPolicy: Qt.StrongFocus
                onClicked: vm.openCard(slot.index)
                opacity: 0
                property real rise: 0.06 * implicitHeight
                transform: Translate { y: budgetCard.rise }
                SequentialAnimation {
                    running: true
                    PauseAnimation { duration: 30 * Math.max(0, slot.index) }
                    ParallelAnimation {
                        NumberAnimation { target: budgetCard; property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutQuad }
                        NumberAnimation { target: budgetCard; property: "rise"; from: 0.06 * budgetCard.implicitHeight; to: 0; duration: 250; easing.type: Easing.OutQuad }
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
        anchors.top: bar.bottom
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

    ExtendedFloatingButton {
        objectName: "createBudget"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16 + page.bottomInset
        text: "Create budget"
        onClicked: vm.create()
    }
}
