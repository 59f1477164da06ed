import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One category in a list: its avatar, its name (struck through and dimmed when archived), an optional
// subtitle and whatever the page puts at the end; a child sits further in with a smaller avatar. The
// selected row is tinted. Enter and Space tap it like a click.
AbstractButton {
    id: tile
    property string name
    property string emoji
    property string colorHex
    property string subtitle
    property bool child: false
    property bool archived: false
    property bool selected: false
    property real avatarSize: child ? 34 : 40
    default property alias trailing: trailingRow.data
    implicitHeight: Math.max(child ? 56 : 64, row.implicitHeight + 16)
    padding: 0
    leftPadding: child ? 48 : 16
    rightPadding: 16
    text: name
    Accessible.name: name
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        color: tile.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                             : tile.down ? Qt.rgba(Theme.surfaceInk.r, Theme.surfaceInk.g, Theme.surfaceInk.b, 0.08)
                             : tile.hovered ? Qt.rgba(Theme.surfaceInk.r, Theme.surfaceInk.g, Theme.surfaceInk.b, 0.04)
                             : "transparent"
        FocusRing {
            anchors.margins: 2
            shown: tile.visualFocus
            shapeRadius: 12
        }
    }
    contentItem: RowLayout {
        id: row
        spacing: 14
        CategoryAvatar {
            objectName: "tileAvatar"
            size: tile.avatarSize
            emoji: tile.emoji
            colorHex: tile.colorHex
            label: tile.name
            opacity: tile.archived ? 0.45 : 1
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "tileName"
                Layout.fillWidth: true
                text: tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                font.strikeout: tile.archived
                color: Theme.surfaceInk
                opacity: tile.archived ? 0.6 : 1
            }
            Text {
                objectName: "tileSubtitle"
                Layout.fillWidth: true
                visible: tile.subtitle !== ""
                text: tile.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
            }
        }
        Row {
            id: trailingRow
            spacing: 4
        }
    }
}
