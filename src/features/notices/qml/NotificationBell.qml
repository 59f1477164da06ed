import QtQuick
import QtQuick.Controls
import Elmaro

// The bell of the home page's header: ringing while notices are unread, plain when all are seen,
// outlined when there are none; the red badge counts the unread ones and pops when the number changes.
// Pressing it (or Enter and Space under keyboard focus) opens the notices sheet.
IconButton {
    id: bell
    objectName: "notificationBell"
    text: bellModel.tooltip
    iconName: bellModel.iconName
    filledIcon: bellModel.iconFilled
    ToolTip.visible: hovered || visualFocus
    ToolTip.text: bellModel.tooltip
    ToolTip.delay: 500
    onClicked: sheet.showNotices(visualFocus)
    Keys.onReturnPressed: sheet.showNotices(true)
    Keys.onEnterPressed: sheet.showNotices(true)


    NotificationBellModel { id: bellModel }

    Rectangle {
        id: badge
        objectName: "notificationBadge"
        visible: bellModel.badgeText !== ""
        x: bell.width - width + 2
        y: -2
        height: 18
        width: Math.max(height, label.implicitWidth + 10)
        radius: height / 2
        color: AppColors.red
        transformOrigin: Item.Center
        Text {
            id: label
            objectName: "notificationBadgeText"
            anchors.centerIn: parent
            text: bellModel.badgeText
            textFormat: Text.PlainText
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Bold
        }
        // A change of the number swaps the badge with a 200 ms scale.
        readonly property string shownText: bellModel.badgeText
        onShownTextChanged: if (shownText !== "") swap.restart()
        NumberAnimation {
            id: swap
            target: badge
            property: "scale"
            from: 0.4
            to: 1
            duration: 200
            easing.type: Easing.OutBack
        }
    }

    NoticesSheet { id: sheet }
}
