import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Elmaro

// An entry of an `AppMenu`. Its text is shown as written: a name with "&" ("Food & Beverage") would
// otherwise be drawn as a mnemonic, the "&" gone and the next letter underlined.
MenuItem {
    id: item
    contentItem: Text {
        readonly property real indicatorPadding: item.checkable && item.indicator ? item.indicator.width + item.spacing : 0
        leftPadding: !item.mirrored ? indicatorPadding : 0
        rightPadding: item.mirrored ? indicatorPadding : 0
        text: item.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: item.enabled ? Theme.surfaceInk : Theme.surfaceVariantInk
    }
}
