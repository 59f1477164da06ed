import QtQuick
import QtQuick.Controls
import Elmaro

// Six boxes over a fully transparent field that holds the real input. The view model filters what is
// typed or pasted (digits only, at most six) and decides when a code is complete; the boxes only show
// `code` and report every edit; Enter in them is `accepted`. The page gives them the focus.
Item {
    id: boxes
    property string code: ""
    property alias field: input
    signal edited(string text)
    signal accepted()
    implicitHeight: 56
    implicitWidth: 6 * 48 + 5 * 8

    Row {
        id: row
        anchors.fill: parent
        spacing: 8
        Repeater {
            model: 6
            delegate: Rectangle {
                required property int index
                readonly property bool next: index === boxes.code.length && input.activeFocus
                width: (row.width - 5 * row.spacing) / 6
                height: 56
                radius: 16
                color: Qt.rgba(Theme.surfaceContainerHigh.r, Theme.surfaceContainerHigh.g,
                               Theme.surfaceContainerHigh.b, 0.6)
                border.width: next ? 2 : 1
                border.color: next ? Theme.primary : Theme.outlineVariant
                Behavior on color { ColorAnimation { duration: 160 } }
                Behavior on border.color { ColorAnimation { duration: 160 } }
                Text {
                    objectName: "codeDigit"
                    anchors.centerIn: parent
                    text: boxes.code.charAt(index)
                    textFormat: Text.PlainText
                    color: Theme.surfaceInk
                    font.family: Theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    TextField {
        id: input
        objectName: "codeField"
        Accessible.name: "6-digit code"
        anchors.fill: parent
        opacity: 0 // still takes the keys, the taps and the pasted text
        background: null
        cursorVisible: false
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        enabled: boxes.enabled
        onTextEdited: {
            boxes.edited(text);
            if (text !== boxes.code) text = boxes.code;
        }
        onAccepted: boxes.accepted()
        Component.onCompleted: text = boxes.code
    }
    onCodeChanged: if (input.text !== code) input.text = code

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            input.forceActiveFocus();
            mouse.accepted = false;
        }
    }
}
