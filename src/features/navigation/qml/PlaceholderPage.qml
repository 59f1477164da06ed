import QtQuick
import QtQuick.Controls
import Elmaro

// A page whose content is not built yet: its title, and a back button when there is a page to go back
// to. The stack that shows the page says so through `canGoBack`; the button closes it with done().
Item {
    id: page
    property string title
    property bool canGoBack: false
    signal done(var result)

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16
        Row {
            spacing: 8
            TextButton {
                objectName: "pageBack"
                visible: page.canGoBack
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
