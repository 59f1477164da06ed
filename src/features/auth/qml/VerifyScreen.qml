import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The e-mail code page: verification ("/verify") or password reset ("/forgot"). A correct code signs
// in; the router then leaves the page.
Item {
    id: page
    property bool reset: false
    property var email
    property var devCode
    signal done(var result)

    // The back keys leave the page as its back button does.
    function goBack() {
        vm.back();
        return true;
    }
    // The page opens with the focus in its entry: the code boxes once a code is sent, else the address.
    function focusEntry() {
        if (vm.sent) codeBoxes.field.forceActiveFocus();
        else emailField.forceActiveFocus();
    }
    Component.onCompleted: Qt.callLater(focusEntry)

    VerifyViewModel {
        id: vm
        reset: page.reset
        email: typeof page.email === "string" ? page.email : ""
        devCode: typeof page.devCode === "string" ? page.devCode : ""
        onCodeFocusRequested: codeBoxes.field.forceActiveFocus()
    }

    FormScroller {
        id: flick
        anchors.fill: parent
        contentHeight: content.height + 48

        ColumnLayout {
            id: content
            width: Math.min(440, flick.width - 40)
            x: (flick.width - width) / 2
            y: 24
            spacing: 18

            Wordmark {
                Layout.alignment: Qt.AlignHCenter
                size: 40
            }

            Glass {
                id: card
                Layout.fillWidth: true
                Layout.preferredHeight: form.implicitHeight + 2 * padding
                radius: 24
                blur: 18
                padding: 22

                ColumnLayout {
                    id: form
                    width: card.width - 2 * card.padding
                    spacing: 14

                    IconButton {
                        objectName: "verifyBack"
                        tonal: true
                        iconName: "arrow_back"
                        iconSize: 22
                        text: "Back"
                        onClicked: vm.back()
                    }
                    Rectangle {
                        width: 56
                        height: 56
                        radius: 18
                        color: Qt.rgba(AppColors.brand.r, AppColors.brand.g, AppColors.brand.b, 0.14)
                        KitIcon {
                            objectName: "verifyMark"
                            anchors.centerIn: parent
                            name: vm.reset ? "key" : "drafts"
                            filled: true
                            size: 28
                            color: AppColors.brand
                        }
                    }
                    Text {
                        objectName: "verifyTitle"
                        text: vm.reset ? "Reset your password" : "Check your email"
                        textFormat: Text.PlainText
                        color: Theme.surfaceInk
                        font.family: Theme.fontFamily
                        font.pixelSize: 22
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "verifyLead"
                        Layout.fillWidth: true
                        text: vm.sent ? "We sent a 6-digit code to " + vm.email.trim() + ". It expires in 10 minutes."
                                      : "Enter your account's email and we'll send you a code."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.surfaceVariantInk
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Theme.lineHeight(14, 1.35)
                    }

                    CodeBoxes {
                        id: codeBoxes
                        Layout.fillWidth: true
                        visible: vm.sent
                        code: vm.code
                        enabled: !vm.busy
                        onEdited: (text) => vm.code = text
                        onAccepted: vm.submit()
                    }
                    Text {
                        objectName: "devCodeHint"
                        Layout.fillWidth: true
                        visible: vm.sent && vm.devCode.length > 0
                        text: "Test mode (no mail server): your code is " + vm.devCode
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.surfaceVariantInk
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: vm.sent && vm.reset
                        spacing: 6
                        FilledTextField {
                            objectName: "newPasswordField"
                            Layout.fillWidth: true
                            label: "New password"
                            leadingIcon: "lock"
                            text: vm.newPassword
                            enabled: !vm.busy
                            echoMode: vm.passwordShown ? TextInput.Normal : TextInput.Password
                            passwordCharacter: "\u2022"
                            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            rightPadding: 4 + Theme.iconButtonSize + 4
                            onTextEdited: vm.newPassword = text
                            onAccepted: vm.submit()
                            IconButton {
                                objectName: "newPasswordEye"
                                anchors.right: parent.right
                                anchors.rightMargin: 4
                                anchors.verticalCenter: parent.verticalCenter
                                iconName: vm.passwordShown ? "visibility_off" : "visibility"
                                iconSize: 22
                                iconColor: Theme.surfaceVariantInk
                                text: vm.passwordShown ? "Hide password" : "Show password"
                                enabled: !vm.busy
                                onClicked: vm.passwordShown = !vm.passwordShown
                            }
                        }
                        Text {
                            Layout.leftMargin: Theme.fieldInsetH
                            text: "At least 8 characters, with letters and numbers"
                            textFormat: Text.PlainText
                            color: Theme.surfaceVariantInk
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                    FilledTextField {
                        id: emailField
                        objectName: "verifyEmailField"
                        Layout.fillWidth: true
                        visible: !vm.sent
                        label: "Email"
                        leadingIcon: "alternate_email"
                        text: vm.email
                        enabled: !vm.busy
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        onTextEdited: vm.email = text
                        onAccepted: vm.send()
                    }

                    Text {
                        objectName: "verifyError"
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
                        objectName: "verifyMain"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 50
                        text: vm.busy ? "" : !vm.sent ? "Send code" : vm.reset ? "Set new password" : "Confirm email"
                        onClicked: {
                            if (vm.busy) return;
                            if (vm.sent) vm.submit();
                            else vm.send();
                        }
                        Spinner {
                            anchors.centerIn: parent
                            visible: vm.busy
                            size: 18
                            stroke: 2
                            color: "white"
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        visible: vm.sent
                        spacing: 4
                        Text {
                            Layout.fillWidth: true
                            text: "Didn't get it? Check spam."
                            textFormat: Text.PlainText
                            color: Theme.surfaceVariantInk
                            font.family: Theme.fontFamily
                            font.pixelSize: 13 // 12.5: Qt pixel sizes are whole
                        }
                        TextButton {
                            objectName: "resendButton"
                            text: vm.secondsLeft > 0 ? "Resend in " + vm.secondsLeft + "s" : "Send a new code"
                            enabled: !vm.busy && vm.secondsLeft <= 0
                            onClicked: vm.send()
                        }
                    }
                }
            }
        }
    }
}
