import QtQuick
import Elmaro

// An item's leading picture: a pastel square with its emoji or initial in the item's colour.
Rectangle {
    id: avatar
    property string emoji
    property string colorHex
    property string label
    property real size: 44
    readonly property color tone: Kit.avatarColor(colorHex, label)
    readonly property string shownText: Kit.avatarText(emoji, label)
    implicitWidth: size
    implicitHeight: size
    radius: 0.34 * size
    color: AppColors.pastel(tone, Theme.dark)

    Text {
        objectName: "avatarText"
        anchors.centerIn: parent
        text: avatar.shownText
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Math.max(1, 0.44 * avatar.size)
        font.bold: true
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.lineHeight(font.pixelSize, 1.1)
        color: avatar.tone
    }
}
