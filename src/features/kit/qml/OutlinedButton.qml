import QtQuick
import Elmaro
import QtQuick.Controls

// Stadium-shaped glass button with a hairline (dark) or outline-variant (light) border.
Button {
    id: control
    implicitWidth: Math.max(Theme.buttonMinWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.buttonHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: Theme.outlinedButtonInset
    rightPadding: Theme.outlinedButtonInset
    font.family: Theme.fontFamily
    font.pixelSize: Math.round(Theme.buttonTextSize) // Qt pixel sizes are whole
    font.weight: Font.DemiBold
    font.letterSpacing: 0.1
    font.capitalization: Font.MixedCase // Material writes button labels in capitals; ours keep their case

    contentItem: Text {
        text: control.text
        font: control.font
        color: Theme.surfaceInk
        opacity: control.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: control.down ? Qt.darker(Theme.glass, 1.1) : Theme.glass
        border.width: 1
        border.color: Theme.outlinedButtonBorder
    }
}
