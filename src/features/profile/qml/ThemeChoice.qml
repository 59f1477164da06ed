import QtQuick
import QtQuick.Controls
import Elmaro

// The three theme modes as icon-only segments: light, follow the system, dark; `selected` is the index.
Row {
    id: choice
    property int selected: 1
    signal chosen(int index)
    spacing: 4

    Repeater {
        model: [
            { icon: "light_mode", name: "Light" },
            { icon: "brightness_auto", name: "Follow the system" },
            { icon: "dark_mode", name: "Dark" }
        ]
        delegate: AbstractButton {
            id: segment
            required property var modelData
            required property int index
            objectName: "themeSegment" + index
            width: 44
            height: 36
            checkable: false
            checked: index === choice.selected
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.name
            Keys.onReturnPressed: choice.chosen(index)
            Keys.onEnterPressed: choice.chosen(index)
            onClicked: choice.chosen(index)
            background: Rectangle {
                radius: height / 2
                color: segment.checked ? Theme.inverseSurface : "transparent"
                border.width: segment.checked ? 0 : 1
                border.color: Theme.hairline
                FocusRing {
                    shown: segment.visualFocus
                    shapeRadius: parent.height / 2
                }
            }
            contentItem: Item {
                KitIcon {
                    anchors.centerIn: parent
                    name: segment.modelData.icon
                    size: 20
                    color: segment.checked ? Theme.inverseSurfaceInk : Theme.surfaceVariantInk
                }
            }
        }
    }
}
