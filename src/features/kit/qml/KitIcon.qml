import QtQuick
import Elmaro

// The one icon of the interface: a Material Symbols Rounded symbol by its ligature name ("home") or by
// its codepoint as a one-character text ("\ue88a"), outlined or `filled`, centred in a size by size square.
// An icon only decorates: the control that holds it carries the accessible name.
Item {
    id: icon
    property string name
    property real size: 20
    property color color: Theme.surfaceInk
    property bool filled: false
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        objectName: "kitIconGlyph"
        anchors.centerIn: parent
        width: icon.size
        height: icon.size
        text: icon.name
        textFormat: Text.PlainText
        font.family: icon.filled ? Theme.filledIconFamily : Theme.iconFamily
        font.pixelSize: Math.max(1, Math.round(icon.size)) // a symbol's advance is one em
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: icon.color
    }
}
