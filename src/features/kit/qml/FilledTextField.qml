import QtQuick
import QtQuick.Controls
import Elmaro

// The theme's input field: filled, radius 18, no outline at rest, a hairline when enabled, primary 1.4
// wide when focused, the error colour (1, or 1.4 focused) on error; the label floats above the text.
TextField {
    id: field
    property string label: ""
    property bool hasError: false
    leftPadding: Theme.fieldInsetH
    rightPadding: Theme.fieldInsetH
    topPadding: label.length > 0 ? Theme.fieldInsetV + 8 : Theme.fieldInsetV
    bottomPadding: label.length > 0 ? Theme.fieldInsetV - 4 : Theme.fieldInsetV
    font.family: Theme.fontFamily
    font.pixelSize: 15
    color: Theme.surfaceInk
    placeholderTextColor: Qt.rgba(Theme.surfaceVariantInk.r, Theme.surfaceVariantInk.g, Theme.surfaceVariantInk.b, 0.7)
    selectByMouse: true

    readonly property bool floating: activeFocus || text.length > 0

    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.inputFill
        border.width: field.hasError ? (field.activeFocus ? 1.4 : 1) : field.activeFocus ? 1.4 : field.enabled ? 1 : 0
        border.color: field.hasError ? Theme.error : field.activeFocus ? Theme.primary : Theme.hairline

        Text {
            visible: field.label.length > 0
            x: Theme.fieldInsetH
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
