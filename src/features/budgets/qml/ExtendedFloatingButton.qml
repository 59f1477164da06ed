import QtQuick
import QtQuick.Controls
import Elmaro

// The extended floating button: a stadium in primary with its icon and label in on-primary.
AbstractButton {
    id: control
    property string iconName: "add"
    implicitWidth: row.implicitWidth + 40
    implicitHeight: 56
    padding: 0
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: control.iconName
                size: 24
                color: Theme.primaryInk
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.primaryInk
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.primary
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.primaryInk
            opacity: control.down ? 0.16 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
