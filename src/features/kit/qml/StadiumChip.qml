import QtQuick
import QtQuick.Controls
import Elmaro

// The theme's chip: stadium shape, glass with a hairline; selected, the inverse surface without a check mark.
AbstractButton {
    id: chip
    // Return and Enter press a focused chip as Space does.
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat && chip.enabled) {
            event.accepted = true;
            if (chip.checkable) {
                chip.toggle();
                chip.toggled();
            }
            chip.clicked();
        }
    }
    checkable: true
    leftPadding: 6 + 8
    rightPadding: 6 + 8
    topPadding: 2 + 6
    bottomPadding: 2 + 6
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Font.Medium
    font.capitalization: Font.MixedCase

    contentItem: Text {
        text: chip.text
        textFormat: Text.PlainText
        font: chip.font
        color: chip.checked ? Theme.inverseSurfaceInk : Theme.surfaceInk
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: chip.checked ? Theme.inverseSurface : Theme.glass
        border.width: 1
        border.color: Theme.hairline
        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.radius
        }
    }
}
