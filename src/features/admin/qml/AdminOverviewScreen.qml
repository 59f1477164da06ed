import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The console's overview: the title, then the progress circle, the error view or the scrolling list of
// tiles, sign-up bars and count cards, under a pull-to-refresh. Every text, figure and bar comes from
// the view model.
Item {
    id: page
    readonly property string title: "Admin overview"
    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(560, width - 32)

    AdminOverviewViewModel { id: vm }

    Text {
        id: title
        objectName: "pageTitle"
        x: 20
        height: 56
        verticalAlignment: Text.AlignVCenter
        text: page.title
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleBarTextSize
        font.weight: Font.DemiBold
        color: Theme.surfaceInk
    }

    Item {
        objectName: "overviewProgress"
        visible: vm.view === "loading"
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        Spinner {
            anchors.centerIn: parent
            size: 36
            stroke: 3
            color: Theme.primary
        }
    }

    Flickable {
        id: flick
        objectName: "overviewScroller"
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: vm.view !== "loading"
        clip: true
        contentWidth: width
        contentHeight: Math.max(height + 1, (vm.view === "ready" ? content.implicitHeight : failed.implicitHeight) + 110)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        // A pull past the top refreshes when it is let go.
        property bool armed: false
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -72) armed = true
        onDraggingChanged: if (!dragging && armed) { armed = false; vm.reload() }

        EmptyView {
            id: failed
            objectName: "overviewError"
            visible: vm.view === "failed"
            width: flick.width
            icon: "cloud_off"
            title: "Could not load statistics"
            message: vm.errorText
        }

        ColumnLayout {
            id: content
            visible: vm.view === "ready"
            width: page.contentWidth
            x: (flick.width - width) / 2
            y: 4
            spacing: 12

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: vm.tiles
                    AdminTile {
                        required property int index
                        required property var modelData
                        objectName: "adminTile" + index
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        icon: modelData.icon
                        tint: modelData.color
                        value: modelData.value
                        label: modelData.label
                        note: modelData.note
                    }
                }
            }

            SectionHeader {
                Layout.fillWidth: true
                title: "Sign-ups, last 30 days"
            }
            GlassCard {
                objectName: "signupCard"
                Layout.fillWidth: true
                implicitHeight: vm.chartHeight + 32
                Item {
                    id: chart
                    objectName: "signupChart"
                    x: 16
                    y: 16
                    width: parent.width - 32
                    height: vm.chartHeight
                    onWidthChanged: vm.chartWidth = width
                    Component.onCompleted: vm.chartWidth = width
                    Repeater {
                        model: vm.bars
                        Rectangle {
                            required property var modelData
                            objectName: "signupBar"
                            x: modelData.x
                            y: modelData.y
                            width: modelData.width
                            height: modelData.height
                            radius: Math.min(vm.barRadius, width / 2)
                            color: modelData.zero ? Theme.outlineVariant : AppColors.brand
                        }
                    }
                }
            }

            SectionHeader {
                Layout.fillWidth: true
                title: "Accounts by status"
            }
            GlassCard {
                objectName: "statusCard"
                Layout.fillWidth: true
                implicitHeight: statusColumn.implicitHeight + 16
                Column {
                    id: statusColumn
                    x: 16
                    y: 8
                    width: parent.width - 32
                    Repeater {
                        model: vm.statusRows
                        AdminCountRow {
                            required property var modelData
                            objectName: "statusRow"
                            width: statusColumn.width
                            label: modelData.label
                            count: modelData.count
                            dot: modelData.dot
                        }
                    }
                }
            }

            SectionHeader {
                Layout.fillWidth: true
                title: "Data recorded"
            }
            GlassCard {
                objectName: "dataCard"
                Layout.fillWidth: true
                implicitHeight: dataColumn.implicitHeight + 16
                Column {
                    id: dataColumn
                    x: 16
                    y: 8
                    width: parent.width - 32
                    Repeater {
                        model: vm.dataRows
                        AdminCountRow {
                            required property var modelData
                            objectName: "dataRow"
                            width: dataColumn.width
                            label: modelData.label
                            count: modelData.count
                        }
                    }
                }
            }
        }
    }
}
