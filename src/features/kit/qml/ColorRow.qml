import QtQuick
import Elmaro

// The twelve colours as circles in a wrapping row; the selected one (any case) wears an on-surface ring.
// A tap emits picked with the colour text as listed.
Flow {
    id: row
    property string selected
    signal picked(string color)
    readonly property int selectedIndex: Kit.colorIndex(selected)
    spacing: 10

    Repeater {
        model: Kit.colors
        delegate: Item {
            required property string modelData
            required property int index
            objectName: "colorCircle" + index
            readonly property bool current: index === row.selectedIndex
            width: 34
            height: 34
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Kit.colorFromHex(parent.modelData)
            }
            Rectangle {
                objectName: "colorRing"
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 3
                border.color: parent.current ? Theme.surfaceInk : "transparent"
                Behavior on border.color { ColorAnimation { duration: 180 } }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: row.picked(parent.modelData)
            }
        }
    }
}
