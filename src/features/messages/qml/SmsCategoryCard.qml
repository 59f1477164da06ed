import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One category row in a card: the avatar, the name (or what stands for none) over an optional subtitle,
// and a chevron, or a close button when `clearable` and a category is chosen. A tap picks.
AbstractButton {
    id: card
    property string emoji
    property string colorHex
    property string label
    property string title
    property string subtitle
    property bool found: false
    property bool clearable: false
    property real avatarSize: 40
    signal cleared()
    padding: 14
    text: title
    Accessible.name: title
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 20
        color: Theme.glass
        border.width: 1
        border.color: Theme.hairline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.surfaceInk
            opacity: card.down ? 0.08 : card.hovered ? 0.04 : 0
        }
        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }
    }
    contentItem: RowLayout {
        spacing: 12
        CategoryAvatar {
            size: card.avatarSize
            emoji: card.emoji
            colorHex: card.colorHex
            label: card.label
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: card.objectName + "Title"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: Theme.surfaceInk
            }
            Text {
                visible: card.subtitle !== ""
                Layout.fillWidth: true
                text: card.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
            }
        }
        KitIcon {
            visible: !(card.clearable && card.found)
            name: "chevron_right"
            size: 24
            color: Theme.surfaceVariantInk
        }
        IconButton {
            objectName: card.objectName + "Clear"
            visible: card.clearable && card.found
            iconName: "close"
            text: "Clear category"
            onClicked: card.cleared()
        }
    }
}
