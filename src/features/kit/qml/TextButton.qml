import QtQuick
import Elmaro
import QtQuick.Controls

// Stadium-shaped text button.
Button {
    id: control
    flat: true
    property color ink: Theme.primary
    implicitHeight: Math.max(Theme.buttonHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: Theme.textButtonInset
    rightPadding: Theme.textButtonInset
    font.family: Theme.fontFamily
    font.pixelSize: 14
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
        color: control.down || control.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                                                : "transparent"
    }
}
