import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The lock screen: the hero gradient over the whole window, the lock, its title and line, the failure
// of the last try in pale orange, and at the bottom "Use my password instead" and "Unlock".
// Tab goes between the two buttons; Enter on either presses it.
Item {
    id: screen
    objectName: "lockScreen"
    function focusUnlock() { unlock.forceActiveFocus(Qt.TabFocusReason) }

    HeroGradient {
        anchors.fill: parent
    }
    // Every press lands here, never below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        spacing: 0

        Item { Layout.fillHeight: true }
        KitIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "lock"
            filled: true
            size: 44
            color: "white"
        }
        Text {
            objectName: "lockTitle"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 14
            Layout.maximumWidth: parent.width
            text: "Elmaro is locked"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            Layout.maximumWidth: parent.width
            text: "Use this computer's password to open your money."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Qt.rgba(1, 1, 1, 0.7)
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Text {
            objectName: "lockError"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 18
            Layout.maximumWidth: parent.width
            visible: AppLock.error !== ""
            text: AppLock.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#FFD8A8"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Item { Layout.fillHeight: true }
        TextButton {
            id: usePassword
            objectName: "usePasswordButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Use my password instead"
            ink: Qt.rgba(1, 1, 1, 0.7)
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: AppLock.usePasswordInstead()
        }
        FilledButton {
            id: unlock
            objectName: "unlockButton"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: 54
            text: "Unlock"
            leadingIcon: "lock_open"
            fill: "white"
            ink: "#0F2A20"
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: AppLock.ask()
        }
    }
}
