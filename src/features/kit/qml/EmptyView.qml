import QtQuick
import Elmaro

// Shown instead of an empty list: an icon tile, the title, an optional message and an optional action.
Item {
    id: view
    property string icon // a KitIcon name
    property string title
    property string message
    property string actionLabel
    signal action()
    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 80

    Column {
        id: column
        x: 24
        y: 40 + rise
        width: view.width - 48
        opacity: 0
        property real rise: 0.06 * view.implicitHeight

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64; height: 64; radius: 22
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
            KitIcon {
                anchors.centerIn: parent
                name: view.icon
                size: 30
                color: Theme.primary
            }
        }
        Item { width: 1; height: 14 }
        Text {
            width: parent.width
            text: view.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        Item { width: 1; height: 6; visible: view.message !== "" }
        Text {
            visible: view.message !== ""
            width: parent.width
            text: view.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.lineHeight(14, 1.35)
            color: Theme.surfaceVariantInk
        }
        Item { width: 1; height: 16; visible: view.actionLabel !== "" }
        FilledButton {
            visible: view.actionLabel !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.actionLabel
            onClicked: view.action()
        }

        ParallelAnimation {
            running: true
            NumberAnimation { target: column; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutQuad }
            NumberAnimation { target: column; property: "rise"; from: 0.06 * view.implicitHeight; to: 0; duration: 300; easing.type: Easing.OutQuad }
        }
    }
}
