import QtQuick
import QtQuick.Layouts
import Elmaro

// The header: the greeting and the bills line over the sync chip, the notification bell and the
// initials avatar on the right (the avatar answers nothing).
Item {
    id: card
    property var header: ({})
    property SyncChipModel chip: null
    implicitHeight: row.implicitHeight + 8

    RowLayout {
        id: row
        y: 8
        width: card.width
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "homeGreeting"
                Layout.fillWidth: true
                text: card.header.greeting || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                objectName: "homeBills"
                Layout.fillWidth: true
                text: card.header.bills || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.surfaceVariantInk
            }
            SyncChip {
                Layout.topMargin: 4
                model: card.chip
            }
        }
        NotificationBell {
            objectName: "homeBell"
            Layout.alignment: Qt.AlignTop
        }
        Rectangle {
            objectName: "homeAvatar"
            Layout.alignment: Qt.AlignTop
            width: 44
            height: 44
            radius: 22
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppColors.teal }
                GradientStop { position: 1; color: AppColors.brand }
            }
            border.width: 2
            border.color: "white"
            Text {
                objectName: "homeInitials"
                anchors.centerIn: parent
                text: card.header.initials || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                color: "white"
            }
        }
    }
}
