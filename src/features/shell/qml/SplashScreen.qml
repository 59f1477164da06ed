import QtQuick
import Elmaro

// Shown while the stored session is read: the brand gradient, the logo, the name and a spinner.
HeroGradient {
    id: splash
    objectName: "splashScreen"

    Column {
        anchors.centerIn: parent
        Logo { size: 72; anchors.horizontalCenter: parent.horizontalCenter }
        Item { width: 1; height: 18 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Elmaro"
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 30
            font.weight: Font.DemiBold
            font.letterSpacing: 0.5
        }
        Item { width: 1; height: 8 }
        ProductTag { light: true; anchors.horizontalCenter: parent.horizontalCenter }
        Item { width: 1; height: 36 }
        Spinner { size: 28; stroke: 2.5; color: "white"; anchors.horizontalCenter: parent.horizontalCenter }
    }
}
