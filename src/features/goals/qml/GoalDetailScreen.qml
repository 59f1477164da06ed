import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One savings goal: the large cover with the name, the saved amount and the ring, "Change cover" (saved
// at once), the saved and still-needed tiles, "Add money" and "Withdraw", the facts and the history with
// a delete per entry. The pencil opens the editor. A goal that goes leaves "Goal deleted".
Item {
    id: page
    objectName: "goalDetailScreen"
    property string goalId
    property bool canGoBack: false
    property alias vm: vm
    property alias coverSheet: coverSheet
    signal done(var result)

    GoalDetailViewModel {
        id: vm
        goalId: page.goalId
        onCoverRequested: (current) => coverSheet.show(current)
        onSheetRequested: (title, action, withdraw) => addSheet.show(page.goalId, title, action, withdraw)
    }

    CoverSheet {
        id: coverSheet
        onChosen: (value) => vm.coverChosen(value)
    }
    AddToGoalSheet {
        id: addSheet
        onAccepted: (goalId, withdraw, amount, note) => vm.finishSheet(withdraw, amount, note)
    }

    CategoryPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.found ? vm.name : ""
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
        IconButton {
            objectName: "editGoal"
            visible: vm.found
            iconName: "edit"
            text: "Edit goal"
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: vm.edit()
        }
    }

    EmptyView {
        objectName: "goalDeleted"
        visible: !vm.found
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        icon: "savings"
        title: "Goal deleted"
    }

    FormScroller {
        id: flick
        visible: vm.found
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 32

        ColumnLayout {
            id: content
            width: Math.min(640, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 14

            GoalCover {
                objectName: "goalDetailCover"
                Layout.fillWidth: true
                Layout.preferredHeight: 210
                cover: vm.cover
                colorHex: vm.colorHex
                icon: vm.icon
                radius: 28
                RowLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 18
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "detailName"
                            Layout.fillWidth: true
                            text: vm.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 22
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                        Text {
                            objectName: "detailSaved"
                            Layout.fillWidth: true
                            text: vm.savedLine
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: Qt.rgba(1, 1, 1, 0.7)
                        }
                    }
                    ProgressRing {
                        size: 70
                        stroke: 7
                        percent: vm.progress
                        color: "white"
                        Text {
                            objectName: "detailPercent"
                            anchors.centerIn: parent
                            text: vm.percentText
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                    }
                }
            }

            TextButton {
                objectName: "changeCover"
                Layout.alignment: Qt.AlignRight
                leadingIcon: "image"
                text: "Change cover"
                onClicked: vm.changeCover()
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                StatTile {
                    objectName: "savedTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Saved"
                    amount: vm.saved
                    currency: vm.currency
                    amountColor: vm.goalColor
                }
                StatTile {
                    objectName: "neededTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Still needed"
                    amount: vm.stillNeeded
                    currency: vm.currency
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                FilledButton {
                    objectName: "addMoney"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    leadingIcon: "add"
                    text: "Add money"
                    onClicked: vm.add()
                }
                OutlinedButton {
                    objectName: "withdraw"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    leadingIcon: "remove"
                    text: "Withdraw"
                    enabled: vm.canWithdraw
                    onClicked: vm.withdraw()
                }
            }

            GlassCard {
                Layout.fillWidth: true
                implicitHeight: factsColumn.implicitHeight + 24
                ColumnLayout {
                    id: factsColumn
                    x: 16
                    y: 12
                    width: parent.width - 32
                    spacing: 12
                    Repeater {
                        model: vm.facts
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 14
                            KitIcon {
                                name: modelData.icon
                                size: 22
                                color: Theme.surfaceVariantInk
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    objectName: "factTitle"
                                    Layout.fillWidth: true
                                    text: modelData.title
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    color: Theme.surfaceInk
                                }
                                Text {
                                    visible: modelData.subtitle !== ""
                                    Layout.fillWidth: true
                                    text: modelData.subtitle
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                    color: Theme.surfaceVariantInk
                                }
                            }
                        }
                    }
                }
            }

            SectionCard {
                Layout.fillWidth: true
                title: "History"
                ColumnLayout {
                    width: parent ? parent.width : 0
                    spacing: 8
                    Text {
                        objectName: "noDeposits"
                        visible: vm.history.length === 0
                        text: "No deposits yet."
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.surfaceVariantInk
                    }
                    Repeater {
                        model: vm.history
                        delegate: RowLayout {
                            required property var modelData
                            objectName: "historyRow"
                            Layout.fillWidth: true
                            spacing: 12
                            KitIcon {
                                name: modelData.positive ? "south" : "north"
                                size: 22
                                color: modelData.positive ? AppColors.brand : AppColors.red
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                AmountText {
                                    amount: modelData.amount
                                    currency: modelData.currency
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData.subtitle
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    color: Theme.surfaceVariantInk
                                }
                            }
                            IconButton {
                                objectName: "deleteEntry"
                                iconName: "delete"
                                text: "Delete entry"
                                onClicked: vm.deleteEntry(modelData.syncId)
                            }
                        }
                    }
                }
            }
        }
    }
}
