import QtQuick
import QtQuick.Controls
import Elmaro

// One chip of a message card: an optional icon and a label; `amber` marks what is still missing. Shown
// disabled where the card cannot be changed.
AbstractButton {
    id: chip
    property string iconName
    property color iconColor: Theme.surfaceVariantInk
    property bool amber: false
    leftPadding: iconName !== "" ? 8 : 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    Accessible.name: text
    opacity: enabled ? 1 : 0.6

    contentItem: Row {
        spacing: 6
        KitIcon {
            visible: chip.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: chip.iconName
            size: 16
            color: chip.amber ? "#DD7F0E" : chip.iconColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 220)
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Theme.surfaceInk
        }
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.glass
        border.width: 1
        border.color: chip.amber ? "#F1A208" : Theme.hairline
        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.radius
        }
    }
}
