import QtQuick
import Elmaro

// The blinking caret after the amount: fades in and out, a second each way, while it is shown.
Rectangle {
    id: caret
    width: 2.5
    height: 40
    color: Theme.surfaceInk
    opacity: 0

    SequentialAnimation on opacity {
        running: caret.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1000; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 1000; easing.type: Easing.InOutQuad }
    }
}
