import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One budget's period: what is left on a ring, the spending tiles, the pace warning, the spending chart
// and the counted transactions; the pencil opens the editor and, while the period runs, the add button a
// new expense for the budget. A budget that goes leaves "Budget deleted" under an empty title bar.
Item {
    id: page
    objectName: "budgetDetailScreen"
    property string budgetId
    property bool canGoBack: false
    property alias vm: vm
    signal done(var result)

    BudgetDetailViewModel {
        id: vm
        budgetId: page.budgetId
    }

    CategoryPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.found ? vm.title : ""
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
        IconButton {
            objectName: "editBudget"
            visible: vm.found
            iconName: "edit"
            text: "Edit budget"
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: vm.edit()
        }
    }

    EmptyView {
        objectName: "budgetDeleted"
        visible: !vm.found
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        icon: "pie_chart"
        title: "Budget deleted"
    }

    FormScroller {
        id: flick
        visible: vm.found
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 96

        ColumnLayout {
            id: content
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 14

            CategoryAvatar {
                objectName: "budgetAvatar"
                Layout.alignment: Qt.AlignHCenter
                size: 56
                emoji: vm.emoji
                colorHex: vm.colorHex
                label: vm.title
            }
            Text {
                objectName: "budgetPeriod"
                Layout.fillWidth: true
                text: vm.periodText
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.surfaceVariantInk
            }
            ProgressRing {
                objectName: "budgetRing"
                Layout.alignment: Qt.AlignHCenter
                size: 160
                stroke: 14
                percent: vm.percent
                color: vm.color
                Column {
                    anchors.centerIn: parent
                    width: 120
                    spacing: 2
                    Text {
                        objectName: "budgetLeftLabel"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.leftLabel
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.surfaceVariantInk
                    }
                    Text {
                        objectName: "budgetLeft"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.leftText
                        textFormat: Text.PlainText
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        font.family: Theme.fontFamily
                        font.pixelSize: 22
                        font.bold: true
                        color: vm.overspent ? AppColors.red : AppColors.brand
                    }
                    Text {
                        objectName: "budgetOf"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.ofText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.surfaceVariantInk
                    }
                }
            }
            NoRateNote {
                objectName: "budgetNoRate"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: vm.noRate
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                StatTile {
                    objectName: "spentTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Spent"
                    amount: vm.spent
                    currency: vm.currency
                    amountColor: AppColors.red
                }
                StatTile {
                    objectName: "secondTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: vm.secondLabel
                    amount: vm.secondAmount
                    currency: vm.currency
                }
                StatTile {
                    objectName: "projectedTile"
                    visible: vm.current
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Projected"
                    amount: vm.projected
                    currency: vm.currency
                    amountColor: vm.projectedOver ? AppColors.red : "transparent"
                }
            }
            Rectangle {
                objectName: "budgetWarning"
                visible: vm.warning
                Layout.fillWidth: true
                implicitHeight: warningRow.implicitHeight + 24
                radius: 16
                color: Qt.rgba(AppColors.red.r, AppColors.red.g, AppColors.red.b, 0.1)
                RowLayout {
                    id: warningRow
                    x: 14
                    y: 12
                    width: parent.width - 28
                    spacing: 10
                    KitIcon {
                        name: "warning"
                        filled: true
                        size: 20
                        color: AppColors.red
                    }
                    Text {
                        objectName: "budgetWarningText"
                        Layout.fillWidth: true
                        text: vm.warningText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.surfaceInk
                    }
                }
            }
            SectionCard {
                Layout.fillWidth: true
                title: "Spending vs budget"
                BudgetChart {
                    objectName: "budgetChart"
                    width: parent.width
                    height: 180
                    spec: vm.chart
                }
            }
            SectionCard {
                objectName: "budgetTransactions"
                Layout.fillWidth: true
                title: vm.transactionsTitle
                Column {
                    width: parent.width
                    Text {
                        objectName: "nothingSpent"
                        visible: vm.nothingSpent
                        width: parent.width
                        topPadding: 8
                        bottomPadding: 8
                        horizontalAlignment: Text.AlignHCenter
                        text: "Nothing spent yet."
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.surfaceVariantInk
                    }
                    Repeater {
                        model: vm.rows
                        BudgetTxnRow {
                            objectName: "budgetTxn" + index
                            width: parent.width
                            emoji: model.emoji
                            colorHex: model.colorHex
                            avatarLabel: model.avatarLabel
                            title: model.title
                            subtitle: model.subtitle
                            amount: model.amount
                            currency: model.currency
                            onClicked: vm.openRow(index)
                        }
                    }
                }
            }
        }
    }

    FloatingButton {
        objectName: "addBudgetExpense"
        visible: vm.found && vm.current
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        text: "Add expense"
        onClicked: vm.add()
    }
}
