import QtQuick
import QtQuick.Layouts
import Elmaro

// The title bar of the wallet pages: a back button while there is a way back, the title, and the
// page's actions at the end.
RowLayout {
    id: bar
    property string title
    property bool canGoBack: false
    default property alias actions: actionRow.data
    signal back()
    spacing: 4
    implicitHeight: 56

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
        Layout.leftMargin: bar.canGoBack ? 4 : 16
        text: bar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleBarTextSize
        font.weight: Font.DemiBold
        color: Theme.surfaceInk
    }
    Row {
        id: actionRow
        Layout.rightMargin: 8
        spacing: 4
    }
}
