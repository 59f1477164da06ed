import QtQuick
import Elmaro

// What the app lock's cover holds: the lock screen (while signed in and locked) and the lock's password
// prompt over it or over the page.
Item {
    id: cover
    readonly property bool locked: AppLock.shown
    readonly property bool asking: AppLock.prompt.open
    readonly property alias lockScreen: lockScreen
    readonly property alias passwordCard: passwordCard

    LockScreen {
        id: lockScreen
        anchors.fill: parent
        visible: cover.locked
    }
    // The prompt over a page that is not locked (switching the lock on) dims the page.
    Rectangle {
        anchors.fill: parent
        visible: cover.asking && !cover.locked
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    // Presses that miss the card do nothing.
    MouseArea {
        anchors.fill: parent
        visible: cover.asking
        acceptedButtons: Qt.AllButtons
    }
    PasswordCard {
        id: passwordCard
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        visible: cover.asking
    }
}
