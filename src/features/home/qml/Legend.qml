import QtQuick
import Elmaro

// One legend entry: a 14 by 2 px bar for a dashed series or an 8 px dot, then the label 5 px to its right.
Row {
    id: entry
    property color color: AppColors.red
    property string label
    property bool dashed: false
    spacing: 5
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: entry.dashed ? 14 : 8
        height: entry.dashed ? 2 : 8
        radius: entry.dashed ? 1 : 4
        color: entry.color
    }
    Text {
        text: entry.label
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.surfaceVariantInk
    }
}
