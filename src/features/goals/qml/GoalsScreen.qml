import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The savings goals page: the banner of the active goals (on both tabs), the Active and Reached tabs, the
// cards of the chosen tab with group headings when there are several groups (or its empty view), and the
// floating "New goal". Every text and figure comes from the view model.
Item {
    id: page
    objectName: "goalsScreen"
    property bool canGoBack: false
    readonly property string title: "Savings goals"
    signal done(var result)

    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(640, width - 32)

    GoalsScreenViewModel {
        id: vm
        onSheetRequested: (goalId, title, action, withdraw) => addSheet.show(goalId, title, action, withdraw)
    }

    AddToGoalSheet {
        id: addSheet
        onAccepted: (goalId, withdraw, amount, note) => vm.finishSheet(goalId, withdraw, amount, note)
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

            Item {
                id: bannerHolder
                visible: vm.bannerShown
                x: (parent.width - width) / 2
                width: page.contentWidth
                height: visible ? banner.implicitHeight : 0
                HeroGradient {
                    id: banner
                    objectName: "goalsBanner"
                    width: parent.width
                    implicitHeight: bannerColumn.implicitHeight + 36
                    height: implicitHeight
                    radius: 22
                    opacity: 0
                    NumberAnimation on opacity { running: bannerHolder.visible; from: 0; to: 1; duration: 300 }
                    ColumnLayout {
                        id: bannerColumn
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: 8
                        Text {
                            text: "Saved towards your goals"
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Qt.rgba(1, 1, 1, 0.7)
                        }
                        Text {
                            objectName: "goalsSavedTotal"
                            Layout.fillWidth: true
                            text: vm.savedTotalText
                            textFormat: Text.PlainText
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 14
                            font.family: Theme.fontFamily
                            font.pixelSize: 28
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                        ProgressBar {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 8
                            percent: vm.percent
                            color: "white"
                        }
                        Text {
                            objectName: "goalsAcross"
                            Layout.fillWidth: true
                            text: vm.acrossText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Qt.rgba(1, 1, 1, 0.7)
                        }
                        NoRateNote {
                            objectName: "goalsNoRate"
                            Layout.fillWidth: true
                            text: vm.totalsNoRate
                            color: Qt.rgba(1, 1, 1, 0.85)
                        }
                    }
                }
            }
            Segmented {
                objectName: "goalTabs"
                x: (parent.width - width) / 2
                width: page.contentWidth
                items: vm.segments
                selected: vm.showReached
                onChanged: (value) => vm.choose(value)
            }
            EmptyView {
                objectName: "goalsEmpty"
                visible: vm.empty
                x: (parent.width - width) / 2
                width: page.contentWidth
                height: visible ? implicitHeight : 0
                icon: "savings"
                title: vm.emptyTitle
                message: vm.emptyMessage
            }
        }
    }

    ListView {
        id: list
        objectName: "goalList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 12
        header: head
        // Room under the last card for the floating button.
        footer: Item { width: 1; height: 96 }
        model: vm.cards
        keyNavigationEnabled: true
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: slot
            required property int index
            required property string name
            required property string cover
            required property string colorHex
            required property string icon
            required property color goalColor
            required property bool highPriority
            required property real progress
            required property string percentText
            required property string savedText
            required property string targetText
            required property string line
            required property string heading
            required property int groupIndex
            width: list.width
            height: column.implicitHeight
            Column {
                id: column
                x: (slot.width - width) / 2
                width: page.contentWidth
                spacing: 8
                Text {
                    objectName: "goalGroupHeading"
                    visible: slot.heading !== ""
                    topPadding: slot.index > 0 ? 8 : 0
                    text: slot.heading
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                GoalCard {
                    id: card
                    objectName: "goalCard" + slot.index
                    width: parent.width
                    name: slot.name
                    cover: slot.cover
                    colorHex: slot.colorHex
                    emoji: slot.icon
                    goalColor: slot.goalColor
                    highPriority: slot.highPriority
                    progress: slot.progress
                    percentText: slot.percentText
                    savedText: slot.savedText
                    targetText: slot.targetText
                    line: slot.line
                    focusPolicy: Qt.StrongFocus
                    onClicked: vm.openCard(slot.index)
                    onAdd: vm.addTo(slot.index)
                    opacity: 0
                    property real rise: 0.05 * implicitHeight
                    transform: Translate { y: card.rise }
                    SequentialAnimation {
                        running: true
                        PauseAnimation { duration: 25 * Math.max(0, slot.groupIndex) }
                        ParallelAnimation {
                            NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutQuad }
                            NumberAnimation { target: card; property: "rise"; from: 0.05 * card.implicitHeight; to: 0; duration: 220; easing.type: Easing.OutQuad }
                        }
                    }
                }
            }
        }
    }

    ExtendedFloatingButton {
        objectName: "newGoal"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        text: "New goal"
        onClicked: vm.create()
    }
}
