import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The desktop's time-of-day picker for the SMS pages: the kit's tumblers in a dialog. "OK" gives the
// hour and minute; "Cancel", Escape or a click outside give `dismissed`.
Dialog {
    id: dialog
    property alias time: picker.time
    signal chosen(int hour, int minute)
    signal dismissed()
    property bool answered: false
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: answered = false
    onClosed: if (!answered) dismissed()
    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.sheetBackground
    }
    header: Text {
        text: dialog.title
        textFormat: Text.PlainText
        padding: 20
        bottomPadding: 0
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: Theme.surfaceInk
    }
    contentItem: TimePicker {
        id: picker
        objectName: "smsTimePicker"
        implicitWidth: 220
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "timeCancel"
            Layout.bottomMargin: 16
            text: "Cancel"
            onClicked: dialog.close()
        }
        FilledButton {
            objectName: "timeOk"
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            text: "OK"
            onClicked: {
                dialog.answered = true;
                dialog.chosen(picker.hourIndex, picker.minuteIndex);
                dialog.close();
            }
        }
    }
}
