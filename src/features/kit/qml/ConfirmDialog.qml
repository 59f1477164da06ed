import QtQuick
import Elmaro
import QtQuick.Controls
import QtQuick.Layouts

// The yes/no question of confirm(): the title, an optional message, the cancel button ("Cancel" unless
// the caller names another) and the action button.
// Closing it any other way (a tap outside, Escape, the back key) answers no.
Dialog {
    id: dialog
    property int request: 0
    property string message: ""
    property string action: "Delete"
    property bool destructive: true
    property string cancel: "Cancel"
    property bool answered: false
    signal finished(int request, bool yes)

    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24

    function ask(req, title_, message_, action_, destructive_, cancel_) {
        request = req;
        title = title_;
        message = message_;
        action = action_;
        destructive = destructive_;
        cancel = cancel_ === undefined || cancel_ === "" ? "Cancel" : cancel_;
        answered = false;
        open();
    }
    function answer(yes) {
        if (answered) return;
        answered = true;
        finished(request, yes);
        close();
    }
    onClosed: answer(false)

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.sheetBackground
    }
    header: Text {
        objectName: "confirmTitle"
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
        Text {
            objectName: "confirmMessage"
            Layout.fillWidth: true
            visible: dialog.message.length > 0
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.surfaceVariantInk
            font.family: Theme.fontFamily
            font.pixelSize: 14
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.lineHeight(14, 1.35)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            TextButton {
                objectName: "confirmCancel"
                text: dialog.cancel
                onClicked: dialog.answer(false)
            }
            FilledButton {
                objectName: "confirmAction"
                text: dialog.action
                fill: dialog.destructive ? AppColors.red : Theme.primary
                ink: dialog.destructive ? "white" : Theme.primaryInk
                onClicked: dialog.answer(true)
            }
        }
    }
}
