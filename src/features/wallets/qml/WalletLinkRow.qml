import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One link of a wallet's page: an icon, the title (and an optional subtitle) and a chevron.
AbstractButton {
    id: link
    property string iconName
    property string subtitle: ""
    implicitHeight: subtitle !== "" ? 62 : 52
    padding: 10
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: Theme.listTileRadius
        color: Theme.surfaceInk
        opacity: link.down ? 0.08 : link.hovered ? 0.04 : 0
        FocusRing {
            shown: link.visualFocus
            shapeRadius: Theme.listTileRadius
        }
    }
    contentItem: RowLayout {
        spacing: 14
        KitIcon {
            name: link.iconName
            size: 22
            color: Theme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: link.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Theme.surfaceInk
            }
            Text {
                visible: link.subtitle !== ""
                Layout.fillWidth: true
                text: link.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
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
