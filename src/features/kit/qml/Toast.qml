import QtQuick
import Elmaro

// The floating message at the bottom of the window: one at a time, shown for two seconds. A new message
// replaces the one showing and starts its own two seconds.
Item {
    id: root
    property string text: ""
    readonly property bool showing: timer.running
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: pill.height + 24
    visible: opacity > 0
    opacity: showing ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    function show(message) {
        timer.stop();
        root.text = message;
        timer.start();
    }

    Timer {
        id: timer
        interval: Theme.toastMillis
    }

    Rectangle {
        id: pill
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(label.implicitWidth + 40, root.width - 32)
        height: label.implicitHeight + 28
        radius: height / 2
        color: Theme.toastBackground

        Text {
            id: label
            objectName: "toastText"
            anchors.centerIn: parent
            width: parent.width - 40
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }
}
