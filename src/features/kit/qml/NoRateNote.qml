import QtQuick
import Elmaro

// The line beside a figure over several wallets that names the currencies it left out for want of a rate;
// takes no room when nothing was left out.
Text {
    visible: text !== ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.family: Theme.fontFamily
    font.pixelSize: 12
    color: Theme.surfaceVariantInk
}
