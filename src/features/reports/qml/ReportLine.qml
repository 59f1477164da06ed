import QtQuick
import QtQuick.Layouts
import Elmaro

// One row of the net income card: the muted label taking the free width, the bold value at the right.
RowLayout {
    property string label
    property string value
    property color color: Theme.surfaceInk
    spacing: 8
    Text {
        Layout.fillWidth: true
        text: parent.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: Theme.surfaceVariantInk
    }
    Text {
        objectName: "lineValue"
        text: parent.value
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
        color: parent.color
    }
}
