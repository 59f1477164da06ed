import QtQuick
import QtQuick.Layouts
import Elmaro

// The top bar of the category pages: the back button when there is a page to go back to, the title,
// and the page's actions at the end.
Item {
    id: bar
    property string title
    property bool canGoBack: false
    default property alias actions: actionRow.data
    signal back()
    implicitHeight: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 4
        IconButton {
            objectName: "pageBack"
            visible: bar.canGoBack
            iconName: "arrow_back"
            text: "Back"
            onClicked: bar.back()
        }
        Text {
            objectName: "pageTitle"
            Layout.fillWidth: true
            Layout.leftMargin: bar.canGoBack ? 4 : 12
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        Row {
            id: actionRow
            spacing: 4
        }
    }
}
