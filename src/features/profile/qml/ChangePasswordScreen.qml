import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The password change, pushed from the Account tab or shown alone while the server demands a new
// password: three hidden fields, the error in red and the button. The fields are emptied when the page
// closes.
Item {
    id: page
    property bool canGoBack: false
    signal done(var result)

    ChangePasswordViewModel {
        id: vm
        onErrorTextChanged: if (errorText.length > 0) flick.show(errorLabel)
    }
    Component.onDestruction: {
        currentField.clear();
        freshField.clear();
        repeatField.clear();
        vm.clearFields();
    }

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        spacing: 4
        IconButton {
            objectName: "pageBack"
            visible: page.canGoBack
            iconName: "arrow_back"
            text: "Back"
            onClicked: page.done(undefined)
        }
        Text {
            objectName: "pageTitle"
            Layout.fillWidth: true
            Layout.leftMargin: page.canGoBack ? 4 : 16
            text: "Change password"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleBarTextSize
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
    }

    FormScroller {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 48

        ColumnLayout {
            id: form
            width: Math.min(420, flick.width - 40)
            x: (flick.width - width) / 2
            y: 24
            spacing: 14

            FilledTextField {
                id: currentField
                objectName: "currentPassword"
                Layout.fillWidth: true
                label: "Current password"
                leadingIcon: "lock"
                echoMode: TextInput.Password
                passwordCharacter: "\u2022"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                enabled: !vm.busy
                focus: true
                onTextEdited: vm.current = text
                onAccepted: freshField.forceActiveFocus()
            }
            FilledTextField {
                id: freshField
                objectName: "newPassword"
                Layout.fillWidth: true
                label: "New password"
                leadingIcon: "key"
                echoMode: TextInput.Password
                passwordCharacter: "\u2022"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                enabled: !vm.busy
                onTextEdited: vm.fresh = text
                onAccepted: repeatField.forceActiveFocus()
            }
            FilledTextField {
                id: repeatField
                objectName: "repeatPassword"
                Layout.fillWidth: true
                label: "Repeat new password"
                leadingIcon: "key"
                echoMode: TextInput.Password
                passwordCharacter: "\u2022"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                enabled: !vm.busy
                onTextEdited: vm.repeat = text
                onAccepted: vm.submit()
            }
            Text {
                id: errorLabel
                objectName: "errorText"
                Layout.fillWidth: true
                visible: vm.errorText.length > 0
                text: vm.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            FilledButton {
                objectName: "changePasswordButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                text: vm.busy ? "Saving\u2026" : "Change password"
                enabled: !vm.busy
                onClicked: vm.submit()
            }
        }
    }
}
