import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The month report card: the "Total spent" and "Total income" tabs with their figures, then the trend
// chart with its legend and the comparison with the usual pace, or the four income bars.
SectionCard {
    id: card
    objectName: "reportThisMonth"
    property var report: ({})
    readonly property bool spent: report.spent !== false
    signal choose(bool spent)
    signal seeReports()
    title: "Report this month"
    actionLabel: "See reports"
    onAction: card.seeReports()

    ColumnLayout {
        width: parent.width
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [
                    { spent: true, label: "Total spent", value: card.report.spentText || "", tone: AppColors.red },
                    { spent: false, label: "Total income", value: card.report.incomeText || "", tone: AppColors.brand }
                ]
                HomeButton {
                    id: tab
                    required property var modelData
                    readonly property bool selected: card.spent === modelData.spent
                    objectName: modelData.spent ? "tabSpent" : "tabIncome"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: tabColumn.implicitHeight + 10
                    radius: 8
                    text: modelData.label
                    Accessible.name: modelData.label + ", " + modelData.value
                    onClicked: if (!selected) card.choose(modelData.spent)
                    contentItem: Item {
                        Column {
                            id: tabColumn
                            width: parent.width
                            spacing: 2
                            Text {
                                text: tab.modelData.label
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.surfaceVariantInk
                            }
                            Text {
                                objectName: "tabValue"
                                width: parent.width
                                text: tab.modelData.value
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 18
                                font.weight: Font.DemiBold
                                color: tab.modelData.tone
                            }
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2.5
                            radius: 1.25
                            visible: tab.selected
                            color: tab.modelData.tone
                        }
                    }
                }
            }
        }
        NoRateNote {
            objectName: "monthNoRate"
            Layout.fillWidth: true
            text: card.report.noRate || ""
        }
        TrendChart {
            visible: card.spent
            Layout.fillWidth: true
            Layout.preferredHeight: card.spent ? 170 : 0
            spec: card.report.chart || ({})
        }
        Flow {
            id: legend
            // Centred: as wide as its entries in one line, at most the card's width.
            readonly property real natural: thisMonth.implicitWidth + average.implicitWidth + 14 +
                                            (comparison.visible ? comparison.implicitWidth + 14 : 0)
            visible: card.spent
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(natural, parent.width)
            spacing: 14
            Legend { id: thisMonth; color: AppColors.red; label: "This month" }
            Legend { id: average; color: Theme.surfaceVariantInk; label: "Previous 3-month average"; dashed: true }
            Text {
                id: comparison
                objectName: "comparison"
                visible: text !== ""
                text: card.report.comparison || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
                color: card.report.comparisonUp ? AppColors.red : AppColors.brand
            }
        }
        IncomeBars {
            visible: !card.spent
            Layout.fillWidth: true
            rows: card.report.bars || []
        }
    }
}
