import QtQuick
import QtQuick.Controls
import Elmaro

// The deletion page's optional note: the kit field's filled look over a text area that wraps and grows to
// three lines, then scrolls. Tab leaves it (it takes no tab characters), Enter starts a new line.
ScrollView {
    id: note
    property string label: ""
    property string hint: ""
    property alias text: area.text
    signal edited(string text)
    readonly property real lineHeight: Math.ceil(area.font.pixelSize * 1.35)
    implicitHeight: Math.min(3, Math.max(1, area.lineCount)) * lineHeight + 36
    contentWidth: availableWidth
    clip: true

    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.inputFill
        border.width: area.activeFocus ? 1.4 : note.enabled ? 1 : 0
        border.color: area.activeFocus ? Theme.primary : Theme.hairline
        Text {
            x: Theme.fieldInsetH
            y: area.activeFocus || area.text.length > 0 ? 7 : (parent.height - height) / 2
            text: note.label
            textFormat: Text.PlainText
            color: Theme.surfaceVariantInk
            font.family: Theme.fontFamily
            font.pixelSize: area.activeFocus || area.text.length > 0 ? 12 : 15
            Behavior on y { NumberAnimation { duration: 120 } }
        }
    }

    TextArea {
        id: area
        objectName: note.objectName + "Area"
        leftPadding: Theme.fieldInsetH
        rightPadding: Theme.fieldInsetH
        topPadding: 26
        bottomPadding: 8
        wrapMode: TextEdit.Wrap
        placeholderText: activeFocus ? note.hint : ""
        placeholderTextColor: Qt.rgba(Theme.surfaceVariantInk.r, Theme.surfaceVariantInk.g, Theme.surfaceVariantInk.b, 0.7)
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: Theme.surfaceInk
        selectByMouse: true
        selectionColor: Theme.primary
        selectedTextColor: Theme.primaryInk
        background: null
        Accessible.name: note.label
        Keys.onTabPressed: nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        onTextChanged: note.edited(text)
    }
}
