import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The sign-in and registration page over the backdrop: the brand card, the form card of the mode and
// the mode switch. It shows progress and failures only; the router leaves it once the sign-in succeeds.
Item {
    id: page
    signal done(var result)

    LoginViewModel {
        id: vm
        // A failure is read where it shows: the form scrolls to it.
        onErrorTextChanged: if (errorText.length > 0) flick.show(errorBox)
    }

    // Fades in while sliding up from 5% of its height, after `delay` ms.
    component Entrance: SequentialAnimation {
        id: entrance
        property Item item
        property int delay: 0
        PauseAnimation { duration: entrance.delay }
        ParallelAnimation {
            NumberAnimation { target: entrance.item; property: "opacity"; from: 0; to: 1; duration: 400 }
            NumberAnimation { target: entrance.item; property: "slide"; from: 0.05; to: 0; duration: 400
                              easing.type: Easing.OutCubic }
        }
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

            LoginHero {
                id: hero
                property real slide: 0
                Layout.fillWidth: true
                signUp: vm.signUp
                opacity: 0
                transform: Translate { y: hero.slide * hero.height }
            }

            Glass {
                id: card
                property real slide: 0
                Layout.fillWidth: true
                Layout.preferredHeight: form.implicitHeight + 2 * padding
                radius: 24
                blur: 18
                padding: 22
                opacity: 0
                clip: true
                transform: Translate { y: card.slide * card.height }
                Behavior on Layout.preferredHeight { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

                ColumnLayout {
                    id: form
                    width: card.width - 2 * card.padding
                    spacing: 14

                    Text {
                        objectName: "loginHeadline"
                        text: vm.signUp ? "Create your account" : "Welcome back"
                        textFormat: Text.PlainText
                        color: Theme.surfaceInk
                        font.family: Theme.fontFamily
                        font.pixelSize: 22
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.topMargin: -8
                        text: vm.signUp ? "Your own Vendimo - free, private and ready in a minute."
                                        : "Sign in to see your money."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.surfaceVariantInk
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }

                    GoogleButton {
                        objectName: "googleButton"
                        Layout.fillWidth: true
                        visible: vm.googleShown
                        text: vm.signUp ? "Sign up with Google" : "Continue with Google"
                        enabled: !vm.busy
                        onClicked: vm.google()
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: vm.googleShown
                        spacing: 10
                        HairlineDivider { Layout.fillWidth: true }
                        Text {
                            text: "or with email"
                            textFormat: Text.PlainText
                            color: Theme.surfaceVariantInk
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                        HairlineDivider { Layout.fillWidth: true }
                    }

                    FilledTextField {
                        id: nameField
                        objectName: "nameField"
                        Layout.fillWidth: true
                        visible: vm.signUp
                        label: "Your name"
                        leadingIcon: "person"
                        text: vm.name
                        enabled: !vm.busy
                        inputMethodHints: Qt.ImhNoPredictiveText
                        onTextEdited: vm.name = text
                        onAccepted: vm.submit()
                        opacity: visible ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 200 } }
                    }
                    FilledTextField {
                        id: loginField
                        objectName: "loginField"
                        Layout.fillWidth: true
                        label: vm.signUp ? "Email" : "Email or user name"
                        leadingIcon: "alternate_email"
                        text: vm.login
                        enabled: !vm.busy
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        onTextEdited: vm.login = text
                        onAccepted: vm.submit()
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        FilledTextField {
                            id: passwordField
                            objectName: "passwordField"
                            Layout.fillWidth: true
                            label: "Password"
                            leadingIcon: "lock"
                            text: vm.password
                            enabled: !vm.busy
                            echoMode: vm.passwordShown ? TextInput.Normal : TextInput.Password
                            passwordCharacter: "\u2022"
                            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            rightPadding: 4 + Theme.iconButtonSize + 4
                            onTextEdited: vm.password = text
                            onAccepted: vm.submit()

                            IconButton {
                                objectName: "passwordEye"
                                anchors.right: parent.right
                                anchors.rightMargin: 4
                                anchors.verticalCenter: parent.verticalCenter
                                // The only control that works while an action runs.
                                iconName: vm.passwordShown ? "visibility_off" : "visibility"
                                iconSize: 22
                                iconColor: Theme.surfaceVariantInk
                                text: vm.passwordShown ? "Hide password" : "Show password"
                                onClicked: vm.passwordShown = !vm.passwordShown
                            }
                        }
                        Text {
                            visible: vm.signUp
                            Layout.leftMargin: Theme.fieldInsetH
                            text: "At least 8 characters, with letters and numbers"
                            textFormat: Text.PlainText
                            color: Theme.surfaceVariantInk
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }

                    TextButton {
                        objectName: "forgotPassword"
                        Layout.alignment: Qt.AlignRight
                        Layout.topMargin: -8
                        visible: !vm.signUp
                        text: "Forgot password?"
                        enabled: !vm.busy
                        onClicked: vm.forgotPassword()
                    }

                    Rectangle {
                        id: errorBox
                        objectName: "errorBox"
                        Layout.fillWidth: true
                        visible: vm.errorText.length > 0
                        implicitHeight: errorLabel.implicitHeight + 24
                        radius: 16
                        color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.10)
                        Text {
                            id: errorLabel
                            objectName: "errorText"
                            anchors.fill: parent
                            anchors.margins: 12
                            text: vm.errorText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.error
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                    }

                    FilledButton {
                        id: submitButton
                        objectName: "submitButton"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 52
                        text: vm.busy ? "" : vm.signUp ? "Create my account" : "Sign in"
                        trailingIcon: vm.busy ? "" : "arrow_forward"
                        onClicked: if (!vm.busy) vm.submit()
                        Spinner {
                            anchors.centerIn: parent
                            visible: vm.busy
                            size: 20
                            stroke: 2
                            color: "white"
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        visible: !vm.signUp
                        implicitHeight: demoRow.implicitHeight + 20
                        radius: 20
                        color: Qt.rgba(AppColors.brand.r, AppColors.brand.g, AppColors.brand.b, 0.07)
                        RowLayout {
                            id: demoRow
                            anchors.fill: parent
                            anchors.leftMargin: 14
                            anchors.rightMargin: 6
                            spacing: 10
                            KitIcon {
                                name: "shield"
                                size: 22
                                color: AppColors.brand
                            }
                            Text {
                                Layout.fillWidth: true
                                text: "Just looking? Try the demo - it stays on this computer."
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.surfaceInk
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            TextButton {
                                objectName: "openDemo"
                                text: "Open demo"
                                enabled: !vm.busy
                                onClicked: vm.demo()
                            }
                        }
                    }
                }
            }

            OutlinedButton {
                objectName: "modeSwitch"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                visible: vm.modeSwitchShown
                text: vm.signUp ? "Already have an account? Sign in" : "New here? Create your account"
                leadingIcon: vm.signUp ? "login" : "person_add"
                enabled: !vm.busy
                onClicked: vm.switchMode()
            }
            Text {
                objectName: "adminText"
                Layout.fillWidth: true
                visible: !vm.modeSwitchShown
                horizontalAlignment: Text.AlignHCenter
                text: "New here? Ask the administrator for an account."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.surfaceVariantInk
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }

    Entrance { id: heroIn; item: hero }
    Entrance { id: cardIn; item: card; delay: 120 }
    Component.onCompleted: {
        heroIn.start();
        cardIn.start();
        if (vm.errorText.length > 0) flick.show(errorBox);
    }
}
