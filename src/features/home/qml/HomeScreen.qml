import QtQuick
import Elmaro

// The home dashboard. Its header carries the notification bell, the only way into the notices sheet.
PlaceholderPage {
    id: home
    title: "Home"

    NotificationBell {
        objectName: "homeBell"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 20
        anchors.rightMargin: 16
    }
}
