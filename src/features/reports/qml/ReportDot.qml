import QtQuick
import Elmaro

// One legend entry: a 10 px circle in its colour and, 6 px to its right, the label in small text.
Row {
    property color color
    property string label
    spacing: 6
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: parent.color
    }
    Text {
        text: parent.label
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.surfaceVariantInk
    }
}
