import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The one-line question of promptText(): the title, one field that takes the focus at once, "Cancel" and
// "OK". "OK" and Enter answer with the text as typed; "Cancel", Escape and a click outside answer none.
Dialog {
    id: dialog
    property int request: 0
    property string label: ""
    property bool answered: false
    signal finished(int request, var text)

    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24

    function ask(req, label_, title_, initial_, keyboard_) {
        request = req;
        label = label_;
        title = title_;
        field.text = initial_;
        field.inputMethodHints = keyboard_;
        answered = false;
        open();
    }
    function answer(text) {
        if (answered) return;
        answered = true;
        finished(request, text);
        close();
    }
    onOpened: {
        field.forceActiveFocus();
        field.selectAll();
    }
    onClosed: answer(undefined)

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.sheetBackground
    }
    header: Text {
        objectName: "promptTitle"
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        padding: 24
        bottomPadding: 0
        color: Theme.surfaceInk
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.DemiBold
    }
    contentItem: ColumnLayout {
        spacing: 20
        FilledTextField {
            id: field
            objectName: "promptField"
            Layout.fillWidth: true
            label: dialog.label
            onAccepted: dialog.answer(text)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            TextButton {
                objectName: "promptCancel"
                text: "Cancel"
                onClicked: dialog.answer(undefined)
            }
            FilledButton {
                objectName: "promptOk"
                text: "OK"
                onClicked: dialog.answer(field.text)
            }
        }
    }
}
