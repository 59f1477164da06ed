import QtQuick
import QtQuick.Layouts
import Elmaro

// The dark calculator keypad: four rows of digits with the operators in a narrower last column. Each tap
// emits key(value); a long press on backspace emits "clear". Feed the values to Kit.applyKey.
Rectangle {
    id: pad
    signal key(string value)
    color: AppColors.ink
    radius: 32
    implicitWidth: 360
    implicitHeight: grid.implicitHeight + 16

    readonly property var rows: [["1", "2", "3", "+"], ["4", "5", "6", "-"], ["7", "8", "9", "*"], [".", "0", "back", "/"]]
    readonly property var labels: ({ "*": "\u00D7", "/": "\u00F7", "-": "\u2212" })

    Column {
        id: grid
        x: 8
        y: 8
        width: pad.width - 16
        Repeater {
            model: pad.rows
            delegate: Row {
                id: keyRow
                required property var modelData
                width: grid.width
                Repeater {
                    model: keyRow.modelData
                    delegate: Item {
                        id: keyItem
                        required property string modelData
                        readonly property bool isOperator: "+-*/".indexOf(modelData) >= 0
                        objectName: "key_" + modelData
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData === "back" ? "Backspace" : pad.labels[modelData] || modelData
                        Accessible.onPressAction: pad.key(modelData)
                        // Reached with Tab and pressed with Space or Return; a click leaves the focus where it was.
                        activeFocusOnTab: true
                        Keys.onSpacePressed: pad.key(modelData)
                        Keys.onReturnPressed: pad.key(modelData)
                        Keys.onEnterPressed: pad.key(modelData)
                        width: keyRow.width * (isOperator ? 2 : 3) / 11
                        height: 62
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 2
                            radius: 20
                            color: Qt.rgba(1, 1, 1, tap.pressed ? 0.12 : 0)
                            Behavior on color { ColorAnimation { duration: 120 } }
                            Item {
                                anchors.fill: parent
                                scale: tap.pressed ? 0.9 : 1
                                Behavior on scale { NumberAnimation { duration: 120 } }
                                Text {
                                    visible: keyItem.modelData !== "back"
                                    anchors.centerIn: parent
                                    text: pad.labels[keyItem.modelData] || keyItem.modelData
                                    textFormat: Text.PlainText
                                    font.family: "Outfit"
                                    font.weight: Font.Normal
                                    font.pixelSize: keyItem.isOperator ? 22 : 26
                                    color: keyItem.isOperator ? "#2DD4BF" : "white"
                                }
                                KitIcon {
                                    visible: keyItem.modelData === "back"
                                    anchors.centerIn: parent
                                    name: "backspace"
                                    size: 22
                                    color: "white"
                                }
                            }
                        }
                        FocusRing {
                            shown: keyItem.activeFocus
                            shapeRadius: 20
                        }
                        MouseArea {
                            id: tap
                            anchors.fill: parent
                            property bool longPressed: false
                            onPressed: longPressed = false
                            onPressAndHold: {
                                if (keyItem.modelData !== "back") return;
                                longPressed = true;
                                pad.key("clear");
                            }
                            onClicked: if (!longPressed) pad.key(keyItem.modelData)
                        }
                    }
                }
            }
        }
    }
}
