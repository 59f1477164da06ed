import QtQuick
import QtQuick.Controls
import Elmaro

// The theme's floating action button: a stadium in primary with its icon in on-primary, no elevation in
// any state. Its `text` is not drawn: it is the tooltip and the accessible name.
AbstractButton {
    id: control
    // Return and Enter press a focused button as Space does.
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat && control.enabled) {
            event.accepted = true;
            control.clicked();
        }
    }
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
