import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One action of the data page: an icon, its title and a subtitle that wraps on a narrow window.
AbstractButton {
    id: row
    property string iconName
    property string subtitle
    implicitHeight: content.implicitHeight + 20
    padding: 10
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    opacity: enabled ? 1 : 0.45

    background: Rectangle {
        radius: Theme.listTileRadius
        color: Theme.surfaceInk
        opacity: row.down ? 0.08 : row.hovered ? 0.04 : 0
        FocusRing {
            shown: row.visualFocus
            shapeRadius: Theme.listTileRadius
        }
    }
    contentItem: RowLayout {
        id: content
        spacing: 14
        KitIcon {
            name: row.iconName
            size: 22
            color: Theme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: row.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Theme.surfaceInk
            }
            Text {
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
        }
        KitIcon {
            name: "chevron_right"
            size: 20
            color: Theme.surfaceVariantInk
        }
    }
}
