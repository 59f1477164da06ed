import QtQuick
import Elmaro
import QtQuick.Controls

// Stadium-shaped text button, as high as the button (no Material insets).
Button {
    id: control
    // Return and Enter press a focused button as Space does.
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat && control.enabled) {
            event.accepted = true;
            control.clicked();
        }
    }
    flat: true
    // The brand green itself reads under 3:1 on the light panels: labels take the shade of it that reads.
    property color ink: Theme.primaryStrong
    property string leadingIcon
    property string trailingIcon
    implicitHeight: Math.max(Theme.buttonHeight, implicitContentHeight + topPadding + bottomPadding)
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    topPadding: 12
    bottomPadding: 12
    leftPadding: Theme.textButtonInset
    rightPadding: Theme.textButtonInset
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.DemiBold
    font.letterSpacing: 0.1
    font.capitalization: Font.MixedCase // Material writes button labels in capitals; ours keep their case

    contentItem: ButtonLabel {
        text: control.text
        font: control.font
        color: control.ink
        leadingIcon: control.leadingIcon
        trailingIcon: control.trailingIcon
        opacity: control.enabled ? 1 : 0.5
    }
    background: Rectangle {
        radius: height / 2
        color: control.down || control.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                                                : "transparent"
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
