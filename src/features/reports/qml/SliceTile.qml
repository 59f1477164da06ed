import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Elmaro

// One slice's expandable row: the category's avatar, name and share bar, its amount and "23.4% · 7";
// expanded, its child categories (each opening that category's transactions) and "See transactions".
ColumnLayout {
    id: tile
    property var row: ({})
    property bool expanded: false
    // A tile that comes to show another category starts folded.
    readonly property string rowKey: (row.categoryId || "") + "\n" + (row.name || "")
    onRowKeyChanged: expanded = false
    signal openCategory(string categoryId, string name)
    spacing: 0

    T.AbstractButton {
        id: head
        objectName: "sliceHead"
        Layout.fillWidth: true
        implicitHeight: headRow.implicitHeight + 16
        text: tile.row.name
        Accessible.name: tile.row.name + ", " + tile.row.amountText
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: tile.expanded = !tile.expanded
        background: Rectangle {
            radius: 12
            color: Theme.surfaceInk
            opacity: head.down ? 0.08 : head.hovered ? 0.04 : 0
            FocusRing {
                shown: head.visualFocus
                shapeRadius: 12
            }
        }
        contentItem: RowLayout {
            id: headRow
            spacing: 12
            CategoryAvatar {
                size: 38
                emoji: tile.row.icon || ""
                colorHex: tile.row.colorHex || ""
                label: tile.row.name || ""
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: tile.row.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.surfaceInk
                }
                ProgressBar {
                    Layout.fillWidth: true
                    implicitHeight: 5
                    percent: tile.row.percent || 0
                    color: tile.row.color || Theme.primary
                }
            }
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "sliceAmount"
                    Layout.alignment: Qt.AlignRight
                    text: tile.row.amountText || ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                Text {
                    objectName: "sliceShare"
                    Layout.alignment: Qt.AlignRight
                    text: tile.row.shareText || ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.surfaceVariantInk
                }
            }
            KitIcon {
                name: "expand_more"
                size: 20
                color: Theme.surfaceVariantInk
                rotation: tile.expanded ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
        }
    }

    Repeater {
        model: tile.expanded ? tile.row.children : []
        T.AbstractButton {
            id: child
            required property var modelData
            required property int index
            objectName: "sliceChild" + index
            Layout.fillWidth: true
            Layout.leftMargin: 50
            implicitHeight: 36
            enabled: modelData.categoryId !== ""
            text: modelData.name
            Accessible.name: modelData.name + ", " + modelData.amountText
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: tile.openCategory(modelData.categoryId, modelData.name)
            background: Rectangle {
                radius: 10
                color: Theme.surfaceInk
                opacity: child.down ? 0.08 : child.hovered ? 0.04 : 0
                FocusRing {
                    shown: child.visualFocus
                    shapeRadius: 10
                }
            }
            contentItem: RowLayout {
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    leftPadding: 8
                    text: child.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.surfaceInk
                }
                Text {
                    rightPadding: 8
                    text: child.modelData.amountText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.surfaceInk
                }
            }
        }
    }
    TextButton {
        objectName: "seeTransactions"
        visible: tile.expanded && (tile.row.categoryId || "") !== ""
        Layout.alignment: Qt.AlignRight
        text: "See transactions"
        onClicked: tile.openCategory(tile.row.categoryId, tile.row.name)
    }
}
