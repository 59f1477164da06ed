import QtQuick
import QtQuick.Controls
import Elmaro

// A tile showing the chosen emoji (or "＋"); a tap opens a sheet of the 60 emojis, and picking one closes
// the sheet and emits picked. Closing the sheet otherwise picks nothing.
Item {
    id: field
    property string emoji
    signal picked(string emoji)
    readonly property alias sheet: sheet
    implicitWidth: 58
    implicitHeight: 58

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.surfaceContainer
        clip: true
        Text {
            objectName: "emojiFieldText"
            anchors.centerIn: parent
            text: field.emoji !== "" ? field.emoji : "\uFF0B"
            textFormat: Text.PlainText
            font.pixelSize: 28
            color: Theme.surfaceInk
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.surfaceInk
            opacity: tap.pressed ? 0.08 : 0
        }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: sheet.open()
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
                delegate: Item {
                    required property string modelData
                    required property int index
                    objectName: "emoji" + index
                    width: grid.width / 8
                    height: 48
                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 26
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            sheet.close();
                            field.picked(parent.modelData);
                        }
                    }
                }
            }
        }
    }
}
