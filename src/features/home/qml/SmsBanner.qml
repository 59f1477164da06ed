import QtQuick
import QtQuick.Layouts
import Elmaro

// The SMS banner, always shown: highlighted in brand green with a count badge while money messages wait
// for review, muted when all are read; the whole panel opens the inbox.
HomeButton {
    id: banner
    objectName: "smsBanner"
    property var sms: ({})
    readonly property int count: sms.count || 0
    readonly property color tone: count > 0 ? AppColors.brand : Theme.surfaceVariantInk
    radius: 22
    implicitHeight: row.implicitHeight + 28
    Accessible.name: text
    text: sms.title || ""

    contentItem: Glass {
        radius: 22
        blur: 18
        tint: banner.count > 0 ? Qt.rgba(AppColors.brand.r, AppColors.brand.g, AppColors.brand.b, Theme.dark ? 0.16 : 0.10) : "transparent"
        RowLayout {
            id: row
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 12
            Rectangle {
                width: 40
                height: 40
                radius: 20
                color: Qt.rgba(banner.tone.r, banner.tone.g, banner.tone.b, 0.14)
                KitIcon {
                    anchors.centerIn: parent
                    name: banner.count > 0 ? "sms" : "mark_chat_read"
                    filled: banner.count > 0
                    color: banner.tone
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "smsTitle"
                    Layout.fillWidth: true
                    text: banner.sms.title || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                Text {
                    Layout.fillWidth: true
                    text: banner.sms.subtitle || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
            }
            Rectangle {
                objectName: "smsBadge"
                visible: banner.count > 0
                implicitWidth: Math.max(24, badgeText.implicitWidth + 14)
                implicitHeight: 24
                radius: 12
                color: AppColors.brand
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: String(banner.count)
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: "white"
                }
            }
            KitIcon {
                name: "chevron_right"
                color: Theme.surfaceVariantInk
            }
        }
    }
}
