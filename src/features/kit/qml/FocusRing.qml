import QtQuick
import Elmaro

// The keyboard focus mark of the kit's controls: a primary outline a little outside the shape it rings.
// Place it in the item that has the shape's bounds and give it that shape's corner radius.
Rectangle {
    property bool shown: false
    property real shapeRadius: 0
    property color tone: Theme.primary
    readonly property real reach: Theme.focusRingGap + Theme.focusRingWidth
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -reach
    radius: shapeRadius + reach
    color: "transparent"
    border.width: Theme.focusRingWidth
    border.color: tone
    visible: shown
}
