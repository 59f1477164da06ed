import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Elmaro

// One tab of the bottom bar: the icon, filled while the tab is current, over a small bar that widens
// under the current tab; the label is its tooltip and its accessible name.
T.TabButton {
    id: tab
    property string label
    property string iconName
    property bool current: false
    signal tapped()
    padding: 0
    text: label
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: current
    checkable: false
    checked: current
    onClicked: tapped()
    // The icon swaps in with a small scale whenever the current tab changes.
    onCurrentChanged: swap.restart()

    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: label

    background: Item {
        // The ink splash of a tap.
        Rectangle {
            anchors.centerIn: parent
            width: 60; height: 60; radius: 30
            color: Theme.surfaceInk
            opacity: tab.pressed ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
        Item {
            anchors.centerIn: parent
            width: 56; height: 56
            FocusRing {
                shown: tab.visualFocus
                shapeRadius: parent.width / 2
            }
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 3
            KitIcon {
                id: glyph
                objectName: "tabIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                name: tab.iconName
                filled: tab.current
                size: 24
                color: tab.current ? Theme.surfaceInk : Theme.surfaceVariantInk
                opacity: tab.current ? 1 : 0.8
                NumberAnimation { id: swap; target: glyph; property: "scale"; from: 0.8; to: 1; duration: 180 }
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
    }
}
