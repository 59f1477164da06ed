import QtQuick
import QtQuick.Controls
import Elmaro

// A tile showing the chosen emoji (or a plus from the icon set); a tap opens a sheet of the 60 emojis,
// and picking one closes the sheet and emits picked. Closing the sheet otherwise picks nothing.
Item {
    id: field
    property string emoji
    signal picked(string emoji)
    readonly property alias sheet: sheet
    implicitWidth: 58
    implicitHeight: 58

    AbstractButton {
        id: tile
        objectName: "emojiFieldTile"
        anchors.fill: parent
        padding: 0
        Accessible.name: "Emoji"
        Accessible.description: field.emoji
        onClicked: sheet.open()
        background: Rectangle {
            radius: 16
            color: Theme.surfaceContainer
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Theme.surfaceInk
                opacity: tile.pressed ? 0.08 : 0
            }
            FocusRing {
                shown: tile.visualFocus
                shapeRadius: 16
            }
        }
        contentItem: Item {
            Text {
                objectName: "emojiFieldText"
                visible: field.emoji !== ""
                anchors.centerIn: parent
                text: field.emoji
                textFormat: Text.PlainText
                font.pixelSize: 28
                color: Theme.surfaceInk
            }
            KitIcon {
                objectName: "emojiFieldAdd"
                visible: field.emoji === ""
                anchors.centerIn: parent
                name: "add"
                size: 28
                color: Theme.surfaceInk
            }
        }
    }

    BottomSheet {
        id: sheet
        objectName: "emojiSheet"
        Grid {
            id: grid
            x: 12
            columns: 8
            width: sheet.width - 24
            bottomPadding: 16
            Repeater {
                model: Kit.emojis
                delegate: AbstractButton {
                    id: cell
                    required property string modelData
                    required property int index
                    objectName: "emoji" + index
                    width: grid.width / 8
                    height: 48
                    padding: 0
                    text: modelData
                    onClicked: {
                        sheet.close();
                        field.picked(modelData);
                    }
                    background: Item {
                        FocusRing {
                            shown: cell.visualFocus
                            shapeRadius: 12
                        }
                    }
                    contentItem: Text {
                        text: cell.modelData
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 26
                    }
                }
            }
        }
    }
}
