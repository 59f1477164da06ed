import QtQuick
import QtQuick.Layouts
import Elmaro

// A section's title row: the title taking the free width and an optional text button.
Item {
    id: header
    property string title
    property string actionLabel
    signal action()
    implicitWidth: row.implicitWidth + 4
    implicitHeight: 18 + row.implicitHeight + 8

    RowLayout {
        id: row
        x: 4
        y: 18
        width: header.width - 4
        Text {
            text: header.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 19
            font.weight: Font.DemiBold
            font.letterSpacing: -0.3
            color: Theme.surfaceInk
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        TextButton {
            visible: header.actionLabel !== ""
            text: header.actionLabel
            ink: Theme.surfaceInk
            onClicked: header.action()
        }
    }
}
