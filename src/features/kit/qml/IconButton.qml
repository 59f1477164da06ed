import QtQuick
import QtQuick.Controls
import Elmaro

// A round button holding one icon, at least 40 by 40; `tonal` sets it on a filled disc. Its `text` is
// not drawn: it names the button for assistive technology.
AbstractButton {
    id: control
    // Return and Enter press a focused button as Space does.
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat && control.enabled) {
            event.accepted = true;
            control.clicked();
        }
    }
    property string iconName
    property real iconSize: 24
    property color iconColor: Theme.surfaceInk
    property bool filledIcon: false
    property bool tonal: false
    implicitWidth: Theme.iconButtonSize
    implicitHeight: Theme.iconButtonSize
    padding: 0
    Accessible.name: text

    contentItem: Item {
        KitIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: control.iconSize
            color: control.iconColor
            filled: control.filledIcon
            opacity: control.enabled ? 1 : 0.5
        }
    }
    background: Rectangle {
        radius: height / 2
        color: control.tonal ? Theme.surfaceContainerHigh : "transparent"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.surfaceInk
            opacity: control.down ? 0.12 : control.hovered ? 0.06 : 0
        }
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
