import QtQuick
import Elmaro

// A small line icon by name, drawn from text glyphs so it takes any colour: phone, sync, cloudOff,
// cloudDone, cloudUpload, backspace, chevronRight, add.
Item {
    id: icon
    property string name
    property real size: 20
    property color color: Theme.surfaceInk
    implicitWidth: size
    implicitHeight: size

    readonly property var glyphs: ({
        phone: "\u260E", sync: "\u27F3", cloudOff: "\u2601", cloudDone: "\u2601", cloudUpload: "\u2601",
        backspace: "\u232B", chevronRight: "\u203A", add: "+"
    })
    readonly property var marks: ({ cloudOff: "\u2571", cloudDone: "\u2713", cloudUpload: "\u2191" })

    Text {
        anchors.centerIn: parent
        text: icon.glyphs[icon.name] || ""
        textFormat: Text.PlainText
        font.family: "DejaVu Sans"
        font.pixelSize: icon.name === "chevronRight" ? icon.size * 1.3 : icon.size
        color: icon.color
    }
    Text {
        visible: text !== ""
        anchors.centerIn: parent
        anchors.verticalCenterOffset: icon.name === "cloudOff" ? 0 : icon.size * 0.06
        text: icon.marks[icon.name] || ""
        textFormat: Text.PlainText
        font.family: "DejaVu Sans"
        font.pixelSize: icon.name === "cloudOff" ? icon.size : icon.size * 0.5
        font.bold: true
        color: icon.name === "cloudOff" ? icon.color : Theme.surface
    }
}
