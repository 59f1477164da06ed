import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One user of the list: the initials, the name with the shield of an administrator, the e-mail and the
// status line, and the menu of the two changes where the user has one.
GlassCard {
    id: card
    property string name
    property string initials
    property string email
    property string detail
    property bool isAdmin: false
    property bool hasMenu: false
    property string statusEntry
    property string adminEntry
    property bool enabledActions: true
    signal chosen(string entry)
    implicitHeight: 84

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 42
            Layout.preferredHeight: 42
            radius: 21
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.16)
            Text {
                anchors.centerIn: parent
                text: card.initials
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.primaryStrong
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            // The name as wide as it is, short of the shield's room, with the shield right after it.
            Item {
                Layout.fillWidth: true
                implicitHeight: nameText.implicitHeight
                Text {
                    id: nameText
                    objectName: "userName"
                    width: Math.min(implicitWidth, parent.width - (shield.visible ? shield.width + 4 : 0))
                    text: card.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                KitIcon {
                    id: shield
                    objectName: "adminShield"
                    visible: card.isAdmin
                    x: nameText.width + 4
                    anchors.verticalCenter: nameText.verticalCenter
                    name: "shield"
                    filled: true
                    size: 16
                    color: AppColors.blue
                }
            }
            Text {
                objectName: "userEmail"
                Layout.fillWidth: true
                text: card.email
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
            }
            Text {
                objectName: "userDetail"
                Layout.fillWidth: true
                text: card.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
            }
        }

        IconButton {
            id: more
            objectName: "userMenuButton"
            visible: card.hasMenu
            enabled: card.enabledActions
            iconName: "more_vert"
            iconColor: Theme.surfaceVariantInk
            text: "More for " + (card.name !== "" ? card.name : card.email)
            onClicked: menu.popup(more, 0, more.height)
            AppMenu {
                id: menu
                objectName: "userMenu"
                AppMenuItem {
                    objectName: "menuStatus"
                    text: card.statusEntry
                    onTriggered: card.chosen("status")
                }
                AppMenuItem {
                    objectName: "menuAdmin"
                    text: card.adminEntry
                    onTriggered: card.chosen("admin")
                }
            }
        }
    }
}
