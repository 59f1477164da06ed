import QtQuick
import QtQuick.Controls
import Elmaro

// The theme's input field: filled, radius 18, no outline at rest, a hairline when enabled, primary 1.4
// wide when focused, the error colour (1, or 1.4 focused) on error; the label floats above the text.
// A `leadingIcon` stands before the text and the label. The placeholder shows only while a label sits
// above it, so the resting label never lies over it.
TextField {
    id: field
    property string label: ""
    property string leadingIcon: ""
    property bool hasError: false
    readonly property real iconSize: 22
    readonly property real textStart: leadingIcon !== "" ? 14 + iconSize + 12 : Theme.fieldInsetH
    leftPadding: textStart
    rightPadding: Theme.fieldInsetH
    topPadding: label.length > 0 ? Theme.fieldInsetV + 8 : Theme.fieldInsetV
    bottomPadding: label.length > 0 ? Theme.fieldInsetV - 4 : Theme.fieldInsetV
    font.family: Theme.fontFamily
    font.pixelSize: 15
    color: Theme.surfaceInk
    placeholderTextColor: label.length > 0 && !floating ? "transparent"
                                                        : Qt.rgba(Theme.surfaceVariantInk.r, Theme.surfaceVariantInk.g,
                                                                  Theme.surfaceVariantInk.b, 0.7)
    selectByMouse: true
    selectionColor: Theme.primary
    selectedTextColor: Theme.primaryInk
    Accessible.name: label

    readonly property bool floating: activeFocus || text.length > 0

    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.inputFill
        border.width: field.hasError ? (field.activeFocus ? 1.4 : 1) : field.activeFocus ? 1.4 : field.enabled ? 1 : 0
        border.color: field.hasError ? Theme.error : field.activeFocus ? Theme.primary : Theme.hairline

        KitIcon {
            objectName: "fieldIcon"
            visible: field.leadingIcon !== ""
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: field.leadingIcon
            size: field.iconSize
            color: field.hasError ? Theme.error : Theme.surfaceVariantInk
        }
        Text {
            visible: field.label.length > 0
            x: field.textStart
            y: field.floating ? 7 : (parent.height - height) / 2
            text: field.label
            textFormat: Text.PlainText
            color: field.hasError ? Theme.error : Theme.surfaceVariantInk
            font.family: Theme.fontFamily
            font.pixelSize: field.floating ? 12 : 15
            Behavior on y { NumberAnimation { duration: 120 } }
        }
    }
}
