import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One budget on the budgets page: its avatar, title and period line, the record's amount with what is
// left or overspent, the bar and the spent and pace line. A click, Enter or Space opens its detail page.
AbstractButton {
    id: card
    property string emoji
    property string colorHex
    property string title
    property string subtitle
    property string amount
    property string leftText
    property bool overspent: false
    property real percent: 0
    property color barColor: AppColors.brand
    property string spentText
    property string paceText
    property string noRate
    property real marker: -1
    padding: 16
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    text: title
    Accessible.name: title + ", " + leftText
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 20
        color: Theme.glass
        border.width: 1
        border.color: Theme.hairline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.surfaceInk
            opacity: card.down ? 0.08 : card.hovered ? 0.04 : 0
        }
        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: ColumnLayout {
        id: column
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            CategoryAvatar {
                size: 40
                emoji: card.emoji
                colorHex: card.colorHex
                label: card.title
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "budgetTitle"
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                Text {
                    objectName: "budgetSubtitle"
                    Layout.fillWidth: true
                    text: card.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.surfaceVariantInk
                }
            }
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "budgetAmount"
                    Layout.alignment: Qt.AlignRight
                    text: card.amount
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: Theme.surfaceInk
                }
                Text {
                    objectName: "budgetLeft"
                    Layout.alignment: Qt.AlignRight
                    text: card.leftText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: card.overspent ? AppColors.red : AppColors.brand
                }
            }
        }
        BudgetBar {
            Layout.fillWidth: true
            Layout.preferredHeight: 9
            percent: card.percent
            color: card.barColor
            marker: card.marker
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "budgetSpent"
                Layout.fillWidth: true
                text: card.spentText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
            Text {
                objectName: "budgetPace"
                visible: card.paceText !== ""
                text: card.paceText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
        }
        NoRateNote {
            objectName: "budgetNoRate"
            Layout.fillWidth: true
            text: card.noRate
        }
    }
}
