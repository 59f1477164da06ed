import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The one-time offer to switch the app lock on: the lock, the question, "Not now" and "Turn on".
// Closing it any other way (Escape, a press outside) is "Not now".
Dialog {
    id: dialog
    parent: Overlay.overlay
    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    property bool turnOn: false
    Connections {
        target: AppLock
        function onOfferOpenChanged() { if (AppLock.offerOpen) dialog.open() }
    }
    onOpened: { turnOn = false; notNow.forceActiveFocus(Qt.TabFocusReason) }
    onClosed: AppLock.answerOffer(turnOn)

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.sheetBackground
    }
    contentItem: ColumnLayout {
        spacing: 16
        KitIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "lock"
            size: 40
            color: AppColors.brand
        }
        Text {
            objectName: "offerTitle"
            Layout.fillWidth: true
            text: "Unlock with this computer's password?"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.surfaceInk
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            text: "Open Elmaro quickly and keep your money private. You can change this in Account at any time."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.surfaceVariantInk
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            TextButton {
                id: notNow
                objectName: "offerNotNow"
                text: "Not now"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: dialog.close()
            }
            FilledButton {
                objectName: "offerTurnOn"
                text: "Turn on"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: { dialog.turnOn = true; dialog.close() }
            }
        }
    }
}
