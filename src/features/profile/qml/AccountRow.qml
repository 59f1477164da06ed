import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One row of the Account tab's cards: an icon (on a tinted rounded tile when `tile` is set), the title
// and an optional subtitle, and at the end a value text, a progress circle or a chevron.
AbstractButton {
    id: row
    property string iconName
    property color iconColor: Theme.primary
    property bool tile: false
    property string subtitle: ""
    property string value: ""
    property bool chevron: false
    property bool busy: false
    property color titleColor: Theme.surfaceInk
    implicitHeight: Math.max(subtitle !== "" ? 62 : 52, content.implicitHeight + 16)
    padding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.description: subtitle
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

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
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 12
            color: row.tile ? Qt.rgba(row.iconColor.r, row.iconColor.g, row.iconColor.b, 0.14) : "transparent"
            KitIcon {
                objectName: "accountRowIcon"
                anchors.centerIn: parent
                name: row.iconName
                size: 22
                // The dark theme's card would swallow the darker label colours (forest, deep teal).
                color: Theme.dark ? AppColors.legible(row.iconColor, Qt.tint(Theme.surface, parent.color)) : row.iconColor
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: row.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: row.titleColor
            }
            Text {
                visible: row.subtitle !== ""
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
        }
        Text {
            visible: row.value !== ""
            text: row.value
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        Spinner {
            visible: row.busy
            size: 18
            color: Theme.primary
        }
        KitIcon {
            visible: row.chevron
            name: "chevron_right"
            size: 20
            color: Theme.surfaceVariantInk
        }
    }
}
