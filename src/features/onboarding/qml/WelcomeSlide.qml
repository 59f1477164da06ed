import QtQuick
import Elmaro

// One welcome slide: the emblem whose square grows in while the slide is the current page, the title,
// the text and the chips. In a low window the emblem (and the gap under it) shrinks, down to half its
// size, to leave the texts their room; a slide that is still too tall is as tall as its column, for the
// pager's page to scroll.
Item {
    id: root
    // {icon, color, title, text, chips: [{icon, label}]}
    property var slide: ({})
    property bool active: false
    // The height of the page that shows the slide.
    property real room: 0
    readonly property color accent: slide.color || "white"
    readonly property real textsHeight: title.height + 12 + body.height + 22 + chips.height
    readonly property real fit: Math.max(0.5, Math.min(1, (room - textsHeight) / (220 + 36)))
    implicitHeight: Math.max(room, column.height)

    function showEmblem() { square.scale = active ? 1 : 0 }
    onActiveChanged: showEmblem()
    Component.onCompleted: showEmblem()

    component Chip: Rectangle {
        property var chip: ({})
        width: chipRow.implicitWidth + 28
        height: chipRow.implicitHeight + 14
        radius: 30
        color: Qt.rgba(1, 1, 1, 0.12)
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: chip.icon || ""
                size: 16
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: "white"
            }
        }
    }

    Column {
        id: column
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right

        Item {
            objectName: "welcomeEmblem"
            width: 220 * root.fit
            height: width
            anchors.horizontalCenter: parent.horizontalCenter
            Rectangle {
                anchors.centerIn: parent
                width: 220; height: 220; radius: 110
                scale: root.fit
                color: Qt.rgba(1, 1, 1, 0.06)
            }
            Rectangle {
                anchors.centerIn: parent
                width: 160; height: 160; radius: 80
                scale: root.fit
                color: Qt.rgba(1, 1, 1, 0.10)
            }
            Item {
                id: square
                objectName: "welcomeSquare"
                anchors.centerIn: parent
                width: 104; height: 104
                scale: 0
                Behavior on scale { NumberAnimation { duration: 420 } }
                // The fit to the window; `scale` is the grow-in.
                transform: Scale { origin.x: 52; origin.y: 52; xScale: root.fit; yScale: root.fit }

                SoftShadow {
                    source: face
                    verticalOffset: 16
                    cornerRadius: face.radius
                    blur: 40
                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.45)
                }
                Rectangle {
                    id: face
                    anchors.fill: parent
                    radius: 32
                    color: "white"
                    KitIcon {
                        objectName: "welcomeIcon"
                        anchors.centerIn: parent
                        name: root.slide.icon || ""
                        filled: true
                        size: 52
                        color: root.accent
                    }
                }
            }
        }
        Item { width: 1; height: 36 * root.fit }
        Text {
            id: title
            objectName: "welcomeTitle"
            width: parent.width
            text: root.slide.title || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: 30
            font.weight: Font.DemiBold
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.lineHeight(30, 1.15)
            color: "white"
        }
        Item { width: 1; height: 12 }
        Text {
            id: body
            width: parent.width
            text: root.slide.text || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.lineHeight(15, 1.5)
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Item { width: 1; height: 22 }
        // A Flow wraps but does not centre its lines: one line is centred by giving the Flow the width of
        // the chips in a row, measured by the hidden row.
        Row {
            id: measure
            visible: false
            spacing: 8
            Repeater {
                model: root.slide.chips || []
                Chip { chip: modelData }
            }
        }
        Flow {
            id: chips
            width: Math.min(measure.implicitWidth, parent.width)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: root.slide.chips || []
                Chip { chip: modelData }
            }
        }
    }
}
