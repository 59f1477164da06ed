import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The account deletion: the warning, the seven reasons, the optional note and password, the error in
// red, "Delete my account" and "Keep my account". The password field is emptied when the page closes.
Item {
    id: page
    property bool canGoBack: false
    signal done(var result)

    DeleteAccountViewModel {
        id: vm
        onErrorTextChanged: if (errorText.length > 0) flick.show(errorLabel)
    }
    Component.onDestruction: {
        passwordField.clear();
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
            text: "Delete account"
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
        objectName: "deleteScroller"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 48

        ColumnLayout {
            id: form
            width: Math.min(480, flick.width - 40)
            x: (flick.width - width) / 2
            y: 8
            spacing: 12

            Rectangle {
                objectName: "deleteWarning"
                Layout.fillWidth: true
                implicitHeight: warning.implicitHeight + 28
                radius: 18
                color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.10)
                border.width: 1
                border.color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.3)
                RowLayout {
                    id: warning
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 12
                    KitIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "warning"
                        size: 22
                        color: Theme.error
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Your account is switched off straight away and deleted after 10 days. After that this email can be used for a new account."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.surfaceInk
                    }
                }
            }

            Text {
                Layout.topMargin: 6
                text: "Why are you leaving?"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: vm.reasons
                    delegate: RadioButton {
                        id: choice
                        required property string modelData
                        objectName: "reasonOption"
                        Layout.fillWidth: true
                        text: modelData
                        checked: vm.reason === modelData
                        enabled: !vm.busy
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        onToggled: {
                            vm.reason = modelData;
                            checked = Qt.binding(() => vm.reason === choice.modelData);
                        }
                    }
                }
            }

            NoteField {
                objectName: "deleteDetails"
                Layout.fillWidth: true
                label: "Anything else? (optional)"
                hint: "What could we do better?"
                enabled: !vm.busy
                onEdited: (text) => vm.details = text
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                FilledTextField {
                    id: passwordField
                    objectName: "deletePassword"
                    Layout.fillWidth: true
                    label: "Your password"
                    leadingIcon: "lock"
                    echoMode: TextInput.Password
                    passwordCharacter: "\u2022"
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    enabled: !vm.busy
                    onTextEdited: vm.password = text
                    onAccepted: vm.remove()
                }
                Text {
                    Layout.leftMargin: Theme.fieldInsetH
                    text: "Not needed if you sign in with Google"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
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
                objectName: "deleteAccountButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                fill: Theme.error
                ink: "white"
                text: vm.busy ? "" : "Delete my account"
                enabled: !vm.busy
                onClicked: vm.remove()
                Spinner {
                    anchors.centerIn: parent
                    visible: vm.busy
                    size: 20
                    stroke: 2
                    color: "white"
                }
            }
            TextButton {
                objectName: "keepAccount"
                Layout.alignment: Qt.AlignHCenter
                text: "Keep my account"
                onClicked: page.done(undefined)
            }
        }
    }
}
