import QtQuick
import Elmaro
import QtQuick.Controls

// Stadium-shaped filled button, no elevation.
Button {
    id: control
    property color fill: Theme.primary
    property color ink: Theme.primaryInk
    implicitWidth: Math.max(Theme.buttonMinWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.buttonHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: Theme.filledButtonInset
    rightPadding: Theme.filledButtonInset
    font.family: Theme.fontFamily
    font.pixelSize: Math.round(Theme.buttonTextSize) // Qt pixel sizes are whole
    font.weight: Font.DemiBold
    font.letterSpacing: 0.1
    font.capitalization: Font.MixedCase // Material writes button labels in capitals; ours keep their case

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.ink
        opacity: control.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: control.fill
        opacity: control.enabled ? (control.down ? 0.85 : 1) : 0.4
    }
}
