import QtQuick
import QtQuick.Controls
import Elmaro

// The Google sign-in button: white, a light grey border inside its edge, the G mark and the label; as
// high as the button (no Material insets).
Button {
    id: control
    implicitHeight: 50
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Font.Medium
    font.capitalization: Font.MixedCase

    contentItem: Item {
        implicitHeight: 20
        Row {
            anchors.centerIn: parent
            spacing: 10
            opacity: control.enabled ? 1 : 0.5
            GoogleMarkPainter {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                color: "#1F1F1F"
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: control.down ? "#F1F3F4" : "white"
        border.width: 1
        border.color: "#DADCE0"
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
