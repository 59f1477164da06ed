import QtQuick
import QtQuick.Templates as T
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
        // Radio buttons to assistive technology; `selected`, not a click, decides which one is checked.
        delegate: T.RadioButton {
            id: circle
            required property string modelData
            required property int index
            objectName: "colorCircle" + index
            readonly property bool current: index === row.selectedIndex
            width: 34
            height: 34
            padding: 0
            text: modelData
            Accessible.name: text
            checkable: false
            autoExclusive: false
            checked: current
            indicator: null
            onClicked: row.picked(modelData)
            background: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Kit.colorFromHex(circle.modelData)
                }
                Rectangle {
                    objectName: "colorRing"
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 3
                    border.color: circle.current ? Theme.surfaceInk : "transparent"
                    Behavior on border.color { ColorAnimation { duration: 180 } }
                }
                FocusRing {
                    shown: circle.visualFocus
                    shapeRadius: parent.width / 2
                }
            }
            contentItem: Item {}
        }
    }
}
