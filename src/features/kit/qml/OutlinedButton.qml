import QtQuick
import Elmaro
import QtQuick.Controls

// Stadium-shaped glass button with a hairline (dark) or outline-variant (light) border, as high as the
// button (no Material insets).
Button {
    id: control
    // Return and Enter press a focused button as Space does.
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat && control.enabled) {
            event.accepted = true;
            control.clicked();
        }
    }
    property string leadingIcon
    property string trailingIcon
    property color ink: Theme.surfaceInk
    property color edge: Theme.outlinedButtonBorder
    implicitWidth: Math.max(Theme.buttonMinWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.buttonHeight, implicitContentHeight + topPadding + bottomPadding)
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    topPadding: 12
    bottomPadding: 12
    leftPadding: Theme.outlinedButtonInset
    rightPadding: Theme.outlinedButtonInset
    font.family: Theme.fontFamily
    font.pixelSize: Math.round(Theme.buttonTextSize) // Qt pixel sizes are whole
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
        color: control.down ? Qt.darker(Theme.glass, 1.1) : Theme.glass
        border.width: 1
        border.color: control.edge
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
