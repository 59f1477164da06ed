import QtQuick
import QtQuick.Controls
import Elmaro

// The home dashboard: a spinner alone while the account loads, then the ten cards in one list (built as
// the list scrolls, 16 px apart, each fading and rising into place once) under a pull-to-refresh. Every
// text and figure comes from the view model.
Item {
    id: page
    objectName: "homeScreen"
    property bool canGoBack: false
    readonly property string title: "Home"
    signal done(var result)

    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(720, width - 32)
    // In the shell's narrow layout the floating bar covers the bottom of the page.
    readonly property real bottomInset: !canGoBack && width < 744 ? Theme.navBarHeight + 12 : 0

    HomeScreenViewModel {
        id: vm
    }

    Spinner {
        objectName: "homeSpinner"
        visible: !vm.loaded
        anchors.centerIn: parent
        size: 32
        stroke: 3
        color: Theme.primary
    }

    Component {
        id: headerCard
        HomeHeader { header: vm.header; chip: vm.chip }
    }
    Component {
        id: smsCard
        SmsBanner {
            TourKeys.key: "tour-sms"
            sms: vm.sms
            onClicked: vm.openMessages()
        }
    }
    Component {
        id: balanceCard
        BalanceCard {
            TourKeys.key: "tour-balance"
            balance: vm.balance
            onToggle: vm.togglePrivacy()
            onOpenWallet: (walletId) => vm.openWallet(walletId)
        }
    }
    Component {
        id: stripCard
        WalletStrip {
            wallets: vm.wallets
            onSeeAll: vm.openWallets()
            onAdd: vm.addWallet()
            onOpenWallet: (walletId) => vm.openWallet(walletId)
        }
    }
    Component {
        id: reportCard
        ReportThisMonth {
            report: vm.report
            onChoose: (spent) => vm.chooseReport(spent)
            onSeeReports: vm.openReports()
        }
    }
    Component {
        id: recentCard
        Recent {
            rows: vm.recent
            onMore: vm.openTransactions()
            onOpenRow: (row) => vm.openRecent(row)
            onAdd: vm.addTransaction()
        }
    }
    Component {
        id: upcomingCard
        Upcoming {
            rows: vm.upcoming
            onManage: vm.openRecurring()
        }
    }
    Component {
        id: topCard
        TopSpending {
            spending: vm.top
            onChoose: (month) => vm.chooseTopMonth(month)
            onSeeDetails: vm.openReports()
            onOpenRow: (row) => vm.openTop(row)
        }
    }
    Component {
        id: budgetsCard
        HomeBudgets {
            rows: vm.budgets
            onManage: vm.openBudgets()
        }
    }
    Component {
        id: insightCard
        MoneyInsider { insight: vm.insight }
    }

    ListView {
        id: list
        objectName: "homeList"
        visible: vm.loaded
        anchors.fill: parent
        clip: true
        spacing: 16
        model: vm.loaded ? 10 : 0
        activeFocusOnTab: false
        keyNavigationEnabled: false
        reuseItems: false
        cacheBuffer: 0
        header: Item { width: 1; height: 8 }
        footer: Item { width: 1; height: 24 + page.bottomInset }
        // A pull past the top refreshes when it is let go.
        property bool armed: false
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -72) armed = true
        onDraggingChanged: if (!dragging && armed) { armed = false; vm.refresh() }
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: slot
            required property int index
            objectName: "homeCard" + index
            width: list.width
            height: loader.item ? loader.item.implicitHeight : 0
            Loader {
                id: loader
                x: (slot.width - width) / 2
                width: page.contentWidth
                sourceComponent: [headerCard, smsCard, balanceCard, stripCard, reportCard, recentCard,
                                  upcomingCard, topCard, budgetsCard, insightCard][slot.index]
                opacity: 0
                property real rise: 0.06 * slot.height
                transform: Translate { y: loader.rise }
                SequentialAnimation {
                    running: true
                    PauseAnimation { duration: 45 * Math.max(0, slot.index) }
                    ParallelAnimation {
                        NumberAnimation { target: loader; property: "opacity"; from: 0; to: 1; duration: 380; easing.type: Easing.OutCubic }
                        NumberAnimation { target: loader; property: "rise"; from: 0.06 * slot.height; to: 0; duration: 380; easing.type: Easing.OutCubic }
                    }
                }
            }
        }
    }

    // The control the keyboard reaches scrolls into view.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.window ? page.Window.window.activeFocusItem : null;
            let up = item;
            while (up && up !== list.contentItem) up = up.parent;
            if (!up) return;
            const top = item.mapToItem(list, 0, 0).y;
            if (top < 0) list.contentY += top - 8;
            else if (top + item.height > list.height) list.contentY += top + item.height - list.height + 8;
        }
    }

    // The refresh indicator stays while the synchronisation runs.
    Rectangle {
        objectName: "refreshIndicator"
        visible: vm.refreshing
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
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
