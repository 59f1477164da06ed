import QtQuick
import QtQuick.Controls
import Elmaro

// A page whose content is not built yet: its title, and a back button when it was pushed.
Item {
    id: page
    property string title
    signal done(var result)

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16
        Row {
            spacing: 8
            TextButton {
                visible: page.StackView.index > 0
                text: "Back"
                onClicked: page.done(undefined)
            }
            Text {
                objectName: "pageTitle"
                text: page.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
        }
    }
}
