import QtQuick
import QtQuick.Layouts
import Elmaro

// The running budgets: the four most used current budgets with what is left (or the excess in red) and
// a bar in the budget colour of their use; rows answer nothing, "Manage" opens the budgets page.
SectionCard {
    id: card
    objectName: "homeBudgets"
    property var rows: []
    signal manage()
    title: "Budgets"
    actionLabel: "Manage"
    onAction: card.manage()

    ColumnLayout {
        width: parent.width
        spacing: 12
        Text {
            visible: card.rows.length === 0
            Layout.fillWidth: true
            text: "No budget running. Set a monthly limit for food, transport or anything else."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.surfaceVariantInk
        }
        Repeater {
            model: card.rows
            ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    CategoryAvatar {
                        size: 36
                        emoji: modelData.emoji
                        colorHex: modelData.color || ""
                        label: modelData.label
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        color: Theme.surfaceInk
                    }
                    Text {
                        objectName: "budgetLeft"
                        text: modelData.leftText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: modelData.over ? AppColors.red : Theme.surfaceInk
                    }
                }
                ProgressBar {
                    Layout.fillWidth: true
                    implicitHeight: 8
                    percent: modelData.percent
                    color: modelData.barColor
                }
                NoRateNote {
                    Layout.fillWidth: true
                    text: modelData.noRate || ""
                }
            }
        }
    }
}
