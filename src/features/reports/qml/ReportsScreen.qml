import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// A month or a year of all wallets or one: the period row, the balances at its edges, the net income card
// with the months' bars, and income or expense by category on a donut over its expandable rows. Every
// figure and text comes from the view model.
Item {
    id: page
    objectName: "reportsScreen"
    property bool canGoBack: false
    property alias vm: vm
    signal done(var result)

    ReportsScreenViewModel { id: vm }

    CategoryPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Reports"
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
        IconButton {
            id: walletButton
            objectName: "walletButton"
            iconName: "account_balance_wallet"
            text: "Wallet"
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: walletMenu.popup(walletButton, 0, walletButton.height)
            AppMenu {
                id: walletMenu
                objectName: "walletMenu"
                entries: vm.walletMenu
                entry: AppMenuItem {
                    required property var modelData
                    required property int index
                    objectName: "walletChoice" + index
                    text: modelData.text
                    checkable: true
                    checked: modelData.value === vm.walletId
                    onTriggered: vm.chooseWallet(modelData.value)
                }
            }
        }
    }

    FormScroller {
        id: flick
        objectName: "reportsScroller"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 32

        ColumnLayout {
            id: content
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 14

            Segmented {
                objectName: "spanChoice"
                Layout.fillWidth: true
                items: [{ value: "month", label: "Month" }, { value: "year", label: "Year" }]
                selected: vm.span
                onChanged: value => vm.chooseSpan(value)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                IconButton {
                    objectName: "stepBack"
                    iconName: "chevron_left"
                    text: "Previous period"
                    onClicked: vm.step(-1)
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "periodLabel"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        color: Theme.surfaceInk
                    }
                    Text {
                        objectName: "walletLine"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.walletLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.surfaceVariantInk
                    }
                }
                IconButton {
                    objectName: "stepForward"
                    iconName: "chevron_right"
                    text: "Next period"
                    enabled: !vm.atPresent
                    onClicked: vm.step(1)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                StatTile {
                    objectName: "openingTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Opening balance"
                    amount: vm.opening
                }
                StatTile {
                    objectName: "endingTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Ending balance"
                    amount: vm.ending
                }
            }

            SectionCard {
                id: netCard
                objectName: "netCard"
                Layout.fillWidth: true
                title: "Net income"
                opacity: 0
                Component.onCompleted: netFade.start()
                NumberAnimation { id: netFade; target: netCard; property: "opacity"; to: 1; duration: 250 }
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    Text {
                        objectName: "netText"
                        Layout.fillWidth: true
                        text: vm.netText
                        textFormat: Text.PlainText
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 14
                        font.family: Theme.fontFamily
                        font.pixelSize: 28
                        font.bold: true
                        color: vm.netPositive ? AppColors.brand : AppColors.red
                    }
                    Text {
                        objectName: "reportNoRate"
                        visible: text !== ""
                        Layout.fillWidth: true
                        text: vm.noRate
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: AppColors.orange
                    }
                    ReportLine {
                        objectName: "incomeLine"
                        Layout.fillWidth: true
                        label: "Income"
                        value: vm.incomeText
                        color: AppColors.brand
                    }
                    ReportLine {
                        objectName: "expenseLine"
                        Layout.fillWidth: true
                        label: "Expense"
                        value: vm.expenseText
                        color: AppColors.red
                    }
                    ReportLine {
                        objectName: "averageLine"
                        Layout.fillWidth: true
                        label: "Average daily spend"
                        value: vm.averageText
                    }
                    ReportLine {
                        objectName: "savingsLine"
                        visible: vm.savingsShown
                        Layout.fillWidth: true
                        label: "Savings rate"
                        value: vm.savingsText
                        color: vm.netPositive ? AppColors.brand : AppColors.red
                    }
                    IncomeExpenseBars {
                        objectName: "incomeExpenseBars"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 190
                        Layout.topMargin: 8
                        groupList: vm.groups
                        maxY: vm.axisMax
                        highlight: vm.highlight
                        barWidth: vm.barWidth
                        hidden: vm.hidden
                    }
                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 18
                        ReportDot { color: AppColors.brand; label: "Income" }
                        ReportDot { color: AppColors.red; label: "Expense" }
                    }
                }
            }

            SectionCard {
                objectName: "categoryCard"
                Layout.fillWidth: true
                title: vm.categoryTitle
                actionLabel: vm.categoryAction
                onAction: vm.flipCategories()
                ColumnLayout {
                    width: parent.width
                    spacing: 4
                    Text {
                        objectName: "nothingRecorded"
                        visible: vm.nothingRecorded
                        Layout.fillWidth: true
                        topPadding: 12
                        bottomPadding: 12
                        horizontalAlignment: Text.AlignHCenter
                        text: "Nothing recorded in this period."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.surfaceVariantInk
                    }
                    DonutChart {
                        id: donut
                        objectName: "reportDonut"
                        visible: !vm.nothingRecorded
                        Layout.fillWidth: true
                        Layout.preferredHeight: 210
                        values: vm.sliceValues
                        colors: vm.sliceColors
                        titles: vm.sliceTitles
                        thickness: vm.thickness
                        hole: 62
                        gap: 2
                        duration: 300
                        // The chart reports the pointer; the view model owns the selection and clears it.
                        onTouchedChanged: vm.touched = touched
                        Connections {
                            target: vm
                            function onTouchedChanged() { donut.touched = vm.touched }
                        }
                        Column {
                            width: 110
                            spacing: 2
                            Text {
                                objectName: "centreLabel"
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: vm.centreLabel
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.surfaceVariantInk
                            }
                            Text {
                                objectName: "centreAmount"
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: vm.centreAmount
                                textFormat: Text.PlainText
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 10
                                font.family: Theme.fontFamily
                                font.pixelSize: 18
                                font.bold: true
                                color: Theme.surfaceInk
                            }
                        }
                    }
                    // The rows stay while their number does and take their slice by position.
                    Repeater {
                        id: sliceRows
                        readonly property var list: vm.rows
                        model: list.length
                        SliceTile {
                            required property int index
                            objectName: "sliceTile" + index
                            Layout.fillWidth: true
                            row: sliceRows.list[index] ?? ({})
                            onOpenCategory: (categoryId, name) => vm.openCategory(categoryId, name)
                        }
                    }
                }
            }
        }
    }
}
