import QtQuick
import QtQuick.Controls
import Elmaro

// One tab of the bottom bar: the icon over a small bar that widens under the current tab; the label is
// its tooltip.
Item {
    id: tab
    property string label
    property string icon
    property string selectedIcon
    property bool current: false
    signal tapped()

    Accessible.role: Accessible.PageTab
    Accessible.name: label

    Column {
        anchors.centerIn: parent
        spacing: 3
        Text {
            id: glyph
            anchors.horizontalCenter: parent.horizontalCenter
            text: tab.current ? tab.selectedIcon : tab.icon
            font.family: "DejaVu Sans"
            font.pixelSize: 24
            color: tab.current ? Theme.surfaceInk : Theme.surfaceVariantInk
            opacity: tab.current ? 1 : 0.8
            Behavior on text {
                SequentialAnimation {
                    PropertyAction {}
                    NumberAnimation { target: glyph; property: "scale"; from: 0.8; to: 1; duration: 180 }
                }
            }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            height: 4
            radius: 4
            width: tab.current ? 18 : 0
            color: Theme.primary
            Behavior on width { NumberAnimation { duration: 220 } }
        }
    }

    // The ink splash of a tap.
    Rectangle {
        anchors.centerIn: parent
        width: 60; height: 60; radius: 30
        color: Theme.surfaceInk
        opacity: area.pressed ? 0.08 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: tab.tapped()
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: tab.label
    }
}
