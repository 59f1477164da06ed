import QtQuick
import QtQuick.Layouts
import Elmaro

// One compact row of a count card: an optional status dot, the label, and the count in semibold.
RowLayout {
    id: row
    property string label
    property string count
    property var dot // a colour, or undefined for none
    spacing: 10
    height: 32

    Rectangle {
        visible: row.dot !== undefined && row.dot !== null
        Layout.preferredWidth: 10
        Layout.preferredHeight: 10
        radius: 5
        color: visible ? row.dot : "transparent"
    }
    Text {
        Layout.fillWidth: true
        text: row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: Theme.surfaceInk
    }
    Text {
        objectName: "rowCount"
        text: row.count
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.surfaceInk
    }
}
