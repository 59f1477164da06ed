import QtQuick
import QtQuick.Templates as T
import Elmaro

// A stadium track of equal-width choices with a sliding pill under the selected one. `items` is a list of
// {value, label}; the first item whose value equals `selected` is highlighted (the first item when none is).
// Every tap, also on the selected item, emits changed(value).
Rectangle {
    id: control
    property var selected
    property var items: []
    signal changed(var value)
    readonly property int selectedIndex: {
        for (let i = 0; i < items.length; ++i)
            if (items[i].value === selected) return i;
        return 0;
    }
    readonly property real itemWidth: items.length > 0 ? (width - 8) / items.length : 0
    implicitHeight: 46
    height: 46
    radius: height / 2
    color: Qt.rgba(1, 1, 1, Theme.dark ? 0.06 : 0.65)
    border.width: 1
    border.color: Theme.hairline

    Rectangle {
        objectName: "segmentPill"
        visible: control.items.length > 0
        x: 4 + control.selectedIndex * control.itemWidth
        y: 4
        width: control.itemWidth
        height: control.height - 8
        radius: height / 2
        color: Theme.inverseSurface
        Behavior on x { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    }
    Repeater {
        model: control.items
        // Radio buttons to assistive technology; the track, not a click, decides which one is checked.
        delegate: T.RadioButton {
            id: segment
            required property var modelData
            required property int index
            objectName: "segment" + index
            x: 4 + index * control.itemWidth
            y: 4
            width: control.itemWidth
            height: control.height - 8
            readonly property bool current: index === control.selectedIndex
            padding: 0
            text: modelData.label
            Accessible.name: text
            checkable: false
            autoExclusive: false
            checked: current
            indicator: null
            onClicked: control.changed(modelData.value) // the desktop has no haptics to play
            background: Item {
                FocusRing {
                    shown: segment.visualFocus
                    shapeRadius: parent.height / 2
                }
            }
            contentItem: Text {
                leftPadding: 8
                rightPadding: 8
                text: segment.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: "Outfit"
                font.pixelSize: 14
                font.weight: segment.current ? Font.DemiBold : Font.Medium
                color: segment.current ? Theme.inverseSurfaceInk : Theme.surfaceVariantInk
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }
}
