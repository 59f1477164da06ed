import QtQuick
import QtQuick.Controls
import Elmaro

// The theme's switch: white thumb when on, the outline colour when off; track primary when on and
// surface-container-high when off; no track outline.
Switch {
    id: control
    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: height / 2
        color: control.checked ? Theme.primary : Theme.surfaceContainerHigh
        Rectangle {
            width: control.checked ? 24 : 16
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? parent.width - width - 4 : 8
            color: control.checked ? "white" : Theme.outline
            Behavior on x { NumberAnimation { duration: 120 } }
        }
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
