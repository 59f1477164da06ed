import QtQuick
import QtQuick.Controls
import Elmaro

// A tappable piece of a home card: Tab reaches it, Enter and Space press it, and it draws the focus ring
// around its own shape. Its content is laid out by the user.
AbstractButton {
    id: button
    property real radius: Theme.cardRadius
    focusPolicy: Qt.StrongFocus
    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Item {
        FocusRing {
            shown: button.visualFocus
            shapeRadius: button.radius
        }
    }
}
