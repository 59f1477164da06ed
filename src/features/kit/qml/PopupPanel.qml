import QtQuick
import Elmaro

// The one panel behind every pop-up (dialogs, menus, drop-down lists, pickers): an opaque rounded
// rectangle in the theme's colour over a soft shadow painted on the CPU. The style's own panels draw
// through an effect layer, which the software renderer leaves out, so their items would print over the page.
Item {
    id: panel
    property color color: Theme.menuBackground
    property real radius: Theme.menuRadius
    // The text colour that goes with the panel, for the items drawn on it.
    readonly property color ink: Theme.surfaceInk
    implicitWidth: 200
    implicitHeight: 48

    SoftShadow {
        source: face
        verticalOffset: 4
        cornerRadius: panel.radius
        blur: 16
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.5 : 0.18)
    }
    Rectangle {
        id: face
        objectName: "popupPanelFace"
        width: panel.width
        height: panel.height
        radius: panel.radius
        color: panel.color
        border.width: 1
        border.color: Theme.hairline
    }
}
