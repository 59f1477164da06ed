import QtQuick
import Elmaro

// One item of the wallet strip: a 78 px column of the 60 px circle, the label and, when there is one,
// the caption; the whole item answers a tap.
HomeButton {
    id: item
    property string label
    property string caption
    default property alias circle: disc.data
    property color circleColor: Theme.inverseSurface
    property color ringColor: "transparent"
    width: 78
    implicitHeight: column.implicitHeight
    radius: 12
    text: label
    Accessible.name: caption !== "" ? label + ", " + caption : label
    contentItem: Item {
        Column {
            id: column
            width: parent.width
            spacing: 4
            Rectangle {
                id: disc
                anchors.horizontalCenter: parent.horizontalCenter
                width: 60
                height: 60
                radius: 30
                color: item.circleColor
                border.width: item.ringColor.a > 0 ? 2 : 0
                border.color: item.ringColor
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: item.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Theme.surfaceInk
            }
            Text {
                objectName: "roundCaption"
                visible: item.caption !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: item.caption
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.surfaceVariantInk
            }
        }
    }
}
