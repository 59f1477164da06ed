import QtQuick
import Elmaro

// The floating message at the bottom of the window: one at a time, shown for two seconds. A new message
// replaces the one showing and starts its own two seconds. It stands above a shown save control (a save
// bar, a swipe to save) near the bottom, so the way to save stays in sight.
Item {
    id: root
    property string text: ""
    readonly property bool showing: timer.running
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.bottomMargin: lift
    height: pill.height + 24
    // How far the toast rises: to clear the shown save controls that reach into its place, if any.
    property real lift: 0
    visible: opacity > 0
    opacity: showing ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    function saveBarLift(item) {
        if (!item.visible || item.opacity === 0) return 0;
        if (item.holdsSave === true && item !== root) {
            const top = item.mapToItem(root.parent, 0, 0).y;
            return top + item.height > root.parent.height - root.height ? root.parent.height - top : 0;
        }
        let most = 0;
        for (let i = 0; i < item.children.length; ++i) most = Math.max(most, saveBarLift(item.children[i]));
        return most;
    }
    function show(message) {
        timer.stop();
        lift = root.parent ? saveBarLift(root.parent) : 0;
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
