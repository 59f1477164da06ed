import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The events page: the open events newest first, then under "Finished" the finished ones, or the empty
// view, and the floating "New event". Every text and figure comes from the view model.
Item {
    id: page
    objectName: "eventsScreen"
    property bool canGoBack: false
    readonly property string title: "Events"
    signal done(var result)

    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(640, width - 32)

    EventsScreenViewModel {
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

    EmptyView {
        objectName: "eventsEmpty"
        visible: vm.empty
        anchors.centerIn: parent
        width: page.contentWidth
        icon: "celebration"
        title: "No events"
        message: "Create one for a trip, a wedding or a project and tag its transactions to see the total."
    }

    ListView {
        id: list
        objectName: "eventList"
        visible: !vm.empty
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topMargin: 4
        clip: true
        spacing: 12
        footer: Item { width: 1; height: 96 }
        model: vm.cards
        keyNavigationEnabled: true
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}
        delegate: Column {
            id: slot
            required property int index
            required property string emoji
            required property string name
            required property bool finished
            required property string line
            required property string spentText
            required property string noRate
            required property bool budgetShown
            required property real percent
            required property color barColor
            required property string budgetText
            required property bool headingBefore
            width: list.width
            spacing: 12
            Text {
                objectName: "finishedHeading"
                visible: slot.headingBefore
                x: (slot.width - page.contentWidth) / 2 + 4
                topPadding: 8
                text: "Finished"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.surfaceVariantInk
            }
            EventTile {
                id: tile
                objectName: "eventTile" + slot.index
                x: (slot.width - width) / 2
                width: page.contentWidth
                emoji: slot.emoji
                name: slot.name
                finished: slot.finished
                line: slot.line
                spentText: slot.spentText
                noRate: slot.noRate
                budgetShown: slot.budgetShown
                percent: slot.percent
                barColor: slot.barColor
                budgetText: slot.budgetText
                focusPolicy: Qt.StrongFocus
                onClicked: vm.open(slot.index)
                onEdit: vm.edit(slot.index)
            }
        }
    }

    ExtendedFloatingButton {
        objectName: "newEvent"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        text: "New event"
        onClicked: vm.create()
    }
}
