import QtQuick
import Elmaro

// A signed amount through the money rule: green above zero, red below, muted at zero (also when hidden).
Text {
    property real amount: 0
    // The amount's own currency; empty for the display currency.
    property string currency: ""
    text: Money.text(amount, false, true, currency)
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.bold: true
    color: amount > 0 ? AppColors.brand : amount < 0 ? AppColors.red : Theme.surfaceVariantInk
}
