import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The debts page: the two totals that choose the side, the Open and Settled tabs with their counts, the
// tiles of the chosen list (or its empty view) and the floating button for a new debt on that side.
// Every text and figure comes from the view model.
Item {
    id: page
    objectName: "debtsScreen"
    property bool canGoBack: false
    readonly property string title: "Debts & loans"
    signal done(var result)

    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(640, width - 32)

    DebtsScreenViewModel {
        id: vm
    }

    CategoryPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: page.title
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
    }

    Component {
        id: head
        Column {
            width: list.width
            spacing: 14
            topPadding: 4
            bottomPadding: 14
            RowLayout {
                x: (parent.width - width) / 2
                width: page.contentWidth
                spacing: 12
                DebtSummary {
                    objectName: "youOweTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "You owe"
                    amountText: vm.youOweText
                    noRate: vm.youOweNoRate
                    tint: AppColors.red
                    selected: !vm.lentSide
                    onClicked: vm.chooseSide(false)
                }
                DebtSummary {
                    objectName: "owedToYouTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Owed to you"
                    amountText: vm.owedToYouText
                    noRate: vm.owedToYouNoRate
                    tint: AppColors.brand
                    selected: vm.lentSide
                    onClicked: vm.chooseSide(true)
                }
            }
            Segmented {
                objectName: "debtTabs"
                x: (parent.width - width) / 2
                width: page.contentWidth
                items: vm.segments
                selected: vm.showSettled
                onChanged: (value) => vm.chooseTab(value)
            }
            EmptyView {
                objectName: "debtsEmpty"
                visible: vm.empty
                x: (parent.width - width) / 2
                width: page.contentWidth
                height: visible ? implicitHeight : 0
                icon: "handshake"
                title: vm.emptyTitle
                message: vm.emptyMessage
            }
        }
    }

    ListView {
        id: list
        objectName: "debtList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 12
        header: head
        footer: Item { width: 1; height: 96 }
        model: vm.tiles
        keyNavigationEnabled: true
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: slot
            required property int index
            required property string initials
            required property string name
            required property string line
            required property bool overdue
            required property bool lent
            required property string remainingText
            required property string ofText
            required property real percent
            width: list.width
            height: tile.implicitHeight
            DebtTile {
                id: tile
                objectName: "debtTile" + slot.index
                x: (slot.width - width) / 2
                width: page.contentWidth
                initials: slot.initials
                name: slot.name
                line: slot.line
                overdue: slot.overdue
                lent: slot.lent
                remainingText: slot.remainingText
                ofText: slot.ofText
                percent: slot.percent
                focusPolicy: Qt.StrongFocus
                onClicked: vm.openTile(slot.index)
                opacity: 0
                property real rise: 0.05 * implicitHeight
                transform: Translate { y: tile.rise }
                SequentialAnimation {
                    running: true
                    PauseAnimation { duration: 25 * Math.max(0, slot.index) }
                    ParallelAnimation {
                        NumberAnimation { target: tile; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutQuad }
                        NumberAnimation { target: tile; property: "rise"; from: 0.05 * tile.implicitHeight; to: 0; duration: 220; easing.type: Easing.OutQuad }
                    }
                }
            }
        }
    }

    ExtendedFloatingButton {
        objectName: "newDebt"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        text: vm.createLabel
        onClicked: vm.create()
    }
}
