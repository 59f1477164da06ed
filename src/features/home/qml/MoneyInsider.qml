import QtQuick
import QtQuick.Layouts
import Elmaro

// The spending insight: a ring with the change of the daily pace against last month's, and the pace
// with the comparison beside it. The card answers no tap.
GlassCard {
    id: card
    objectName: "moneyInsider"
    property var insight: ({})
    readonly property color tone: insight.lower ? AppColors.brand : AppColors.red
    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        x: 16
        y: 16
        width: card.width - 32
        spacing: 16
        ProgressRing {
            objectName: "insightRing"
            size: 70
            stroke: 7
            percent: card.insight.ringPercent || 0
            color: card.tone
            Text {
                objectName: "insightRingText"
                anchors.centerIn: parent
                text: card.insight.ringText || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: card.tone
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: "\u{1F4A1} INSIGHT"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 1.2
                color: Theme.surfaceVariantInk
            }
            Text {
                text: "You spend on average"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
            }
            Text {
                objectName: "insightPace"
                Layout.fillWidth: true
                text: card.insight.pace || ""
                textFormat: Text.PlainText
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                objectName: "insightCompare"
                Layout.fillWidth: true
                text: card.insight.compare || ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: card.insight.hasChange ? Font.DemiBold : Font.Normal
                color: card.insight.hasChange ? card.tone : Theme.surfaceVariantInk
            }
        }
    }
}
