import QtQuick
import Elmaro
import QtQuick.Controls

// Stadium-shaped filled button, no elevation. The Material style's insets are taken off, so the stadium
// is the button's whole height.
Button {
    id: control
    // Return and Enter press a focused button as Space does.
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat && control.enabled) {
            event.accepted = true;
            control.clicked();
        }
    }
    property color fill: Theme.primaryStrong
    property color ink: Theme.primaryInk
    property string leadingIcon
    property string trailingIcon
    implicitWidth: Math.max(Theme.buttonMinWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.buttonHeight, implicitContentHeight + topPadding + bottomPadding)
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    topPadding: 12
    bottomPadding: 12
    leftPadding: Theme.filledButtonInset
    rightPadding: Theme.filledButtonInset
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
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: control.fill
            opacity: control.enabled ? (control.down ? 0.85 : 1) : 0.4
        }
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.height / 2
        }
    }
}
