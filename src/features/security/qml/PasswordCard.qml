import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The lock's own password prompt: the reason, a hidden field, "Cancel" and "OK". The typed text goes to
// the prompt once and the field is emptied at once; Enter is "OK", Escape is "Cancel".
Rectangle {
    id: card
    objectName: "passwordCard"
    radius: Theme.dialogRadius
    color: Theme.sheetBackground
    implicitHeight: column.implicitHeight + 48

    function focusField() { field.forceActiveFocus(Qt.TabFocusReason) }
    function ok() {
        AppLock.prompt.submit(field.text);
        field.clear();
    }
    function cancel() {
        field.clear();
        AppLock.prompt.cancel();
    }
    onVisibleChanged: {
        field.clear();
        if (visible) Qt.callLater(focusField);
    }
    Keys.onEscapePressed: cancel()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16
        Text {
            objectName: "passwordReason"
            Layout.fillWidth: true
            text: AppLock.prompt.reason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.surfaceInk
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        FilledTextField {
            id: field
            objectName: "passwordField"
            Layout.fillWidth: true
            label: "Password"
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
            onAccepted: card.ok()
            Keys.onEscapePressed: card.cancel()
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "passwordCancel"
                text: "Cancel"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onEscapePressed: card.cancel()
                onClicked: card.cancel()
            }
            FilledButton {
                objectName: "passwordOk"
                text: "OK"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onEscapePressed: card.cancel()
                onClicked: card.ok()
            }
        }
    }
}
