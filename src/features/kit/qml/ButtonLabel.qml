import QtQuick
import Elmaro

// A button's content: its label with an optional icon before or after it, centred; the label is cut
// with an ellipsis when the button is too narrow for it.
Item {
    id: content
    property string text
    property font font
    property color color
    property string leadingIcon
    property string trailingIcon
    property real iconSize: 18
    property real spacing: 8
    readonly property real iconsWidth: (leadingIcon !== "" ? iconSize + spacing : 0)
                                       + (trailingIcon !== "" ? iconSize + spacing : 0)
    implicitWidth: label.implicitWidth + iconsWidth
    implicitHeight: Math.max(label.implicitHeight, iconSize)

    Row {
        anchors.centerIn: parent
        spacing: content.spacing
        KitIcon {
            objectName: "leadingIcon"
            visible: content.leadingIcon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: content.leadingIcon
            size: content.iconSize
            color: content.color
        }
        Text {
            id: label
            objectName: "buttonLabel"
            visible: text !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, content.width - content.iconsWidth))
            text: content.text
            textFormat: Text.PlainText
            font: content.font
            color: content.color
            elide: Text.ElideRight
        }
        KitIcon {
            objectName: "trailingIcon"
            visible: content.trailingIcon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: content.trailingIcon
            size: content.iconSize
            color: content.color
        }
    }
}
