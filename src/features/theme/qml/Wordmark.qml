import QtQuick
import Elmaro

// The logo, the product name and the edition tag in a row.
Row {
    id: root
    property real size: 44
    // White name and light tag, for dark backgrounds such as the hero gradient.
    property bool light: false
    spacing: 12

    Logo {
        size: root.size
        anchors.verticalCenter: parent.verticalCenter
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "wordmarkName"
            text: "Elmaro"
            font.family: Theme.fontFamily
            font.pixelSize: Math.max(1, Math.round(0.5 * root.size))
            font.weight: Font.DemiBold
            font.letterSpacing: 0.3
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.lineHeight(font.pixelSize, 1.1)
            color: root.light ? "white" : Theme.surfaceInk
        }
        ProductTag {
            light: root.light
        }
    }
}
