import QtQuick
import Elmaro

// A small frosted pill over a cover: an optional icon and a short text in white. It does not react.
Glass {
    id: tag
    property string text
    property string icon
    radius: 20
    blur: 10
    tint: Qt.rgba(1, 1, 1, 0.25)
    padding: 0
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10
    Row {
        id: row
        x: 10
        y: 5
        spacing: 4
        KitIcon {
            visible: tag.icon !== ""
            name: tag.icon
            filled: true
            size: 14
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: tag.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
