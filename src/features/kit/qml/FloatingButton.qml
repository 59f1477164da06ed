import QtQuick
import QtQuick.Controls
import Elmaro

// The theme's floating action button: a stadium in primary with its icon in on-primary, no elevation in
// any state. Its `text` is not drawn: it is the tooltip and the accessible name.
AbstractButton {
    id: control
    property string iconName: "add"
    implicitWidth: 56
    implicitHeight: 56
    padding: 0
    Accessible.name: text
    ToolTip.visible: hovered && text !== ""
    ToolTip.text: text

    contentItem: Item {
        KitIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: 24
            color: Theme.primaryInk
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
