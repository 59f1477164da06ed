import QtQuick
import QtQuick.Controls
import Elmaro

// The editors' drop-down field: filled like the text fields, its label above the choice, an optional
// leading icon, and `hint` in place of the choice while nothing listed is chosen. `items` are
// {value, text}; picking one emits picked with its value.
AppComboBox {
    id: box
    property string label: ""
    property string leadingIcon: ""
    property string hint: ""
    property var items: []
    signal picked(var value)
    readonly property real textStart: leadingIcon !== "" ? 14 + 22 + 12 : Theme.fieldInsetH
    model: items
    textRole: "text"
    valueRole: "value"
    // As tall as the text fields beside it, its fill from edge to edge (the style would inset it by 6).
    implicitHeight: 53
    topInset: 0
    bottomInset: 0
    leftPadding: textStart
    topPadding: label.length > 0 ? 22 : 8
    bottomPadding: 8
    font.family: Theme.fontFamily
    font.pixelSize: 15
    Accessible.name: label
    displayText: currentIndex < 0 ? hint : currentText
    onActivated: (index) => picked(items[index].value)

    contentItem: Text {
        leftPadding: 0
        rightPadding: box.indicator ? box.indicator.width + 8 : 8
        text: box.displayText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font: box.font
        color: box.currentIndex < 0 ? Theme.surfaceVariantInk : Theme.surfaceInk
    }
    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.inputFill
        border.width: box.visualFocus ? 1.4 : 1
        border.color: box.visualFocus ? Theme.primary : Theme.hairline
        KitIcon {
            visible: box.leadingIcon !== ""
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: box.leadingIcon
            size: 22
            color: Theme.surfaceVariantInk
        }
        Text {
            visible: box.label.length > 0
            x: box.textStart
            y: 7
            text: box.label
            textFormat: Text.PlainText
            color: Theme.surfaceVariantInk
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        FocusRing {
            shown: box.visualFocus
            shapeRadius: Theme.fieldRadius
        }
    }
}
