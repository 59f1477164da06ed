import QtQuick
import Elmaro

// A large money figure in three runs: the currency code small and muted, the main part large, the
// decimals half size; scaled down to fit the width.
Item {
    id: big
    property real amount: 0
    property real size: 30
    // The amount's own currency; empty for the display currency.
    property string currency: ""
    readonly property string moneyText: Money.text(amount, false, false, currency)
    readonly property var runs: Kit.amountRuns(moneyText)
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        scale: big.width > 0 && implicitWidth > big.width ? big.width / implicitWidth : 1
        transformOrigin: Item.Left
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "bigAmountCode"
            anchors.baseline: mainRun.baseline
            text: big.runs.code
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Math.max(1, 0.42 * big.size)
            font.weight: Font.Medium
            color: Qt.rgba(Theme.surfaceInk.r, Theme.surfaceInk.g, Theme.surfaceInk.b, 0.55)
        }
        Text {
            id: mainRun
            objectName: "bigAmountMain"
            text: big.runs.main
            textFormat: Text.PlainText
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.lineHeight(font.pixelSize, 1.1)
            font.family: Theme.fontFamily
            font.pixelSize: Math.max(1, big.size)
            font.weight: Font.DemiBold
            font.letterSpacing: -0.03 * big.size
            color: Theme.surfaceInk
        }
        Text {
            objectName: "bigAmountDecimals"
            anchors.baseline: mainRun.baseline
            visible: text !== ""
            text: big.runs.decimals
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Math.max(1, 0.5 * big.size)
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
    }
}
