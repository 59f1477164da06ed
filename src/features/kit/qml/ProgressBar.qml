import QtQuick
import Elmaro

// A linear bar filled to percent / 100 (clamped 0 … 1); the fill eases over 800 ms, from 0 when shown.
// Its height is the bar's thickness and corner radius.
Item {
    id: bar
    property real percent: 0
    property color color: Theme.primary
    readonly property real fraction: Math.max(0, Math.min(1, percent / 100))
    property real shown: 0
    implicitHeight: 8
    Component.onCompleted: shown = Qt.binding(() => bar.fraction)
    Behavior on shown { NumberAnimation { duration: 800; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.fill: parent
        radius: bar.height
        color: Theme.surfaceContainerHigh
        clip: true
        Rectangle {
            objectName: "progressFill"
            height: parent.height
            width: parent.width * bar.shown
            radius: bar.height
            color: bar.color
        }
    }
}
