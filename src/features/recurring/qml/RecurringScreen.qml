import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Elmaro

// The bills and recurring page: the title, the due-this-week banner, the Bills, Recurring and Paused
// tabs, the cards of the chosen tab (or its empty view) and the floating add button. Every text and
// figure comes from the view model, which also records the due automatic items once per opening.
Item {
    id: page
    objectName: "recurringScreen"
    property bool canGoBack: false
    readonly property string title: "Bills & recurring"
    signal done(var result)

    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(640, width - 32)

    RecurringScreenViewModel {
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

            Item {
                id: bannerHolder
                visible: vm.bannerShown
                x: (parent.width - width) / 2
                width: page.contentWidth
                height: visible ? banner.height : 0
                Item {
                    id: banner
                    objectName: "dueBanner"
                    width: parent.width
                    height: bannerRow.implicitHeight + 32
                    opacity: 0
                    NumberAnimation on opacity { running: bannerHolder.visible; from: 0; to: 1; duration: 300 }
                    readonly property real r: 20
                    Shape {
                        anchors.fill: parent
                        ShapePath {
                            strokeWidth: -1
                            fillGradient: LinearGradient {
                                x1: 0; y1: 0; x2: banner.width; y2: banner.height
                                GradientStop { position: 0; color: "#F7C54A" }
                                GradientStop { position: 0.5; color: "#F1A208" }
                                GradientStop { position: 1; color: "#DD7F0E" }
                            }
                            startX: banner.r; startY: 0
                            PathLine { x: banner.width - banner.r; y: 0 }
                            PathArc { x: banner.width; y: banner.r; radiusX: banner.r; radiusY: banner.r }
                            PathLine { x: banner.width; y: banner.height - banner.r }
                            PathArc { x: banner.width - banner.r; y: banner.height; radiusX: banner.r; radiusY: banner.r }
                            PathLine { x: banner.r; y: banner.height }
                            PathArc { x: 0; y: banner.height - banner.r; radiusX: banner.r; radiusY: banner.r }
                            PathLine { x: 0; y: banner.r }
                            PathArc { x: banner.r; y: 0; radiusX: banner.r; radiusY: banner.r }
                        }
                    }
                    RowLayout {
                        id: bannerRow
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 14
                        KitIcon {
                            name: "notifications_active"
                            filled: true
                            size: 28
                            color: "white"
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "bannerLine"
                                Layout.fillWidth: true
                                text: vm.bannerLine
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: "white"
                            }
                            Text {
                                objectName: "bannerTotal"
                                Layout.fillWidth: true
                                text: vm.bannerTotal
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 20
                                font.weight: Font.Bold
                                color: "white"
                            }
                            NoRateNote {
                                objectName: "bannerNoRate"
                                Layout.fillWidth: true
                                text: vm.bannerNoRate
                                color: Qt.rgba(1, 1, 1, 0.85)
                            }
                        }
                    }
                }
            }
            Segmented {
                objectName: "recurringTabs"
                x: (parent.width - width) / 2
                width: page.contentWidth
                items: vm.segments
                selected: vm.tab
                onChanged: (value) => vm.choose(value)
            }
            EmptyView {
                objectName: "recurringEmpty"
                visible: vm.empty
                x: (parent.width - width) / 2
                width: page.contentWidth
                height: visible ? implicitHeight : 0
                icon: vm.emptyIcon
                title: vm.emptyTitle
                message: vm.emptyMessage
            }
        }
    }

    ListView {
        id: list
        objectName: "recurringList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 12
        header: head
        footer: Item { width: 1; height: 96 }
        model: vm.cards
        keyNavigationEnabled: true
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: slot
            required property int index
            required property string emoji
            required property string colorHex
            required property string name
            required property string subtitle
            required property real amount
            required property string currency
            required property string chipText
            required property string chipTone
            required property bool active
            required property string postLabel
            required property string postIcon
            width: list.width
            height: tile.implicitHeight
            RecurringTile {
                id: tile
                objectName: "recurringTile" + slot.index
                x: (slot.width - width) / 2
                width: page.contentWidth
                emoji: slot.emoji
                colorHex: slot.colorHex
                name: slot.name
                subtitle: slot.subtitle
                amount: slot.amount
                currency: slot.currency
                chipText: slot.chipText
                chipTone: slot.chipTone
                active: slot.active
                postLabel: slot.postLabel
                postIcon: slot.postIcon
                focusPolicy: Qt.StrongFocus
                onClicked: vm.open(slot.index)
                onPost: vm.post(slot.index)
                onSkip: vm.skip(slot.index)
                opacity: 0
                property real drift: 0.04 * width
                transform: Translate { x: tile.drift }
                SequentialAnimation {
                    running: true
                    PauseAnimation { duration: 25 * Math.max(0, slot.index) }
                    ParallelAnimation {
                        NumberAnimation { target: tile; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutQuad }
                        NumberAnimation { target: tile; property: "drift"; from: 0.04 * tile.width; to: 0; duration: 220; easing.type: Easing.OutQuad }
                    }
                }
            }
        }
    }

    ExtendedFloatingButton {
        objectName: "addRecurring"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        text: vm.addLabel
        onClicked: vm.add()
    }
}
