import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The add-money sheet of a goal: the amount (focused) and an optional note; its button hands both to
// the caller through `accepted`. Dismissing it saves nothing. The fields are cleared each time it opens.
BottomSheet {
    id: sheet
    objectName: "addToGoalSheet"
    property string title
    property string action: "Add"
    property bool withdraw: false
    property string goalId
    signal accepted(string goalId, bool withdraw, string amount, string note)
    focus: true
    height: Math.min(implicitHeight, parent ? parent.height - 24 : implicitHeight)

    function show(goal, heading, label, isWithdraw) {
        goalId = goal;
        title = heading;
        action = label;
        withdraw = isWithdraw;
        amountField.text = "";
        noteField.text = "";
        open();
    }
    function finish() {
        const amount = amountField.text;
        const note = noteField.text;
        close();
        accepted(goalId, withdraw, amount, note);
    }
    onOpened: amountField.forceActiveFocus()

    ColumnLayout {
        x: 20
        width: sheet.width - 40
        spacing: 12
        Text {
            objectName: "addToGoalTitle"
            Layout.fillWidth: true
            text: sheet.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        FilledTextField {
            id: amountField
            objectName: "addAmountField"
            Layout.fillWidth: true
            label: "Amount"
            font.pixelSize: 24
            font.weight: Font.DemiBold
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            onAccepted: sheet.finish()
        }
        FilledTextField {
            id: noteField
            objectName: "addNoteField"
            Layout.fillWidth: true
            label: "Note (optional)"
            onAccepted: sheet.finish()
        }
        FilledButton {
            objectName: "addToGoalButton"
            Layout.fillWidth: true
            Layout.bottomMargin: 20
            text: sheet.action
            onClicked: sheet.finish()
        }
    }
}
