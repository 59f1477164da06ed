import QtQuick
import QtQuick.Layouts
import Elmaro

// The window's message with one action (Ui.pages' snack bar): it stays until its action is tapped, it is
// dismissed with the close button, or a toast or another message takes its place. Text and action come
// from the page host; tapping runs the action the host keeps.
Item {
    id: root
    readonly property bool showing: Ui.pages.snackShown
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: bar.height + 24
    visible: opacity > 0
    opacity: showing ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    Rectangle {
        id: bar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(560, root.width - 32)
        height: Math.max(52, row.implicitHeight + 12)
        radius: 14
        color: Theme.toastBackground

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 6
            spacing: 4
            Text {
                objectName: "snackText"
                Layout.fillWidth: true
                text: Ui.pages.snackText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            TextButton {
                objectName: "snackAction"
                visible: Ui.pages.snackAction !== ""
                enabled: root.showing
                text: Ui.pages.snackAction
                ink: AppColors.teal
                onClicked: Ui.pages.tapSnackAction()
            }
            IconButton {
                objectName: "snackDismiss"
                enabled: root.showing
                iconName: "close"
                iconColor: "white"
                text: "Dismiss"
                onClicked: Ui.pages.hideSnackBar()
            }
        }
    }
}
