import QtQuick
import QtQuick.Controls
import Elmaro

// The sign-in page, for now only the way into the demo.
Item {
    id: page
    signal done(var result)

    Column {
        anchors.centerIn: parent
        spacing: 16
        Wordmark { anchors.horizontalCenter: parent.horizontalCenter }
        FilledButton {
            objectName: "openDemo"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Open demo"
            onClicked: App.openDemo()
        }
    }
}
