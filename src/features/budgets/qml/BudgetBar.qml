import QtQuick
import Elmaro

// A budget card's progress bar: the share used in the budget's colour and, while the period is current,
// the now-marker standing over it (not clipped), at the part of the period already passed.
Item {
    id: bar
    property real percent: 0
    property color color: AppColors.brand
    property real marker: -1 // 0..1 along the bar; below 0 there is none
    implicitHeight: 9

    ProgressBar {
        anchors.fill: parent
        percent: bar.percent
        color: bar.color
    }
    Rectangle {
        objectName: "nowMarker"
        visible: bar.marker >= 0
        x: bar.width * Math.max(0, bar.marker) - 1
        y: -3
        width: 2
        height: 15
        radius: 1
        color: Theme.surfaceInk
        opacity: 0.55
    }
}
