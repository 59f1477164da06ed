import QtQuick
import Elmaro

// The theme's linear progress indicator: primary on a surface-container-high track, value 0 to 1.
Rectangle {
    id: track
    property real value: 0
    implicitHeight: 4
    radius: height / 2
    color: Theme.surfaceContainerHigh
    Rectangle {
        height: parent.height
        radius: height / 2
        width: parent.width * Math.max(0, Math.min(1, track.value))
        color: Theme.primary
    }
}
