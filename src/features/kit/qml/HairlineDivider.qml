import QtQuick
import Elmaro

// The theme's divider: outline-variant at 60%, 1 thick.
Rectangle {
    implicitHeight: 1
    height: 1
    color: Theme.divider
}
