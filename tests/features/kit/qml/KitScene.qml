import QtQuick
import Elmaro

// The kit's interactive pieces side by side, for the interaction tests.
Item {
    id: root
    property var segmentValues: []
    property var keys: []
    property int confirms: 0
    property var pickedEmojis: []
    property var pickedColors: []
    property alias swipeBusy: swipe.busy
    property alias colorSelected: colors.selected

    Column {
        x: 10; y: 10; spacing: 10; width: 400
        Segmented {
            objectName: "segmented"
            width: parent.width
            selected: "none of them"
            items: [{ value: "expense", label: "Expense" }, { value: "income", label: "Income" }]
            onChanged: value => root.segmentValues = root.segmentValues.concat([value])
        }
        SwipeToConfirm {
            id: swipe
            objectName: "swipe"
            width: 360
            onConfirm: root.confirms += 1
        }
        Row {
            spacing: 10
            EmojiField {
                objectName: "emojiField"
                onPicked: emoji => root.pickedEmojis = root.pickedEmojis.concat([emoji])
            }
            ColorRow {
                id: colors
                objectName: "colorRow"
                width: 300
                onPicked: color => root.pickedColors = root.pickedColors.concat([color])
            }
        }
        AmountKeypad {
            objectName: "keypad"
            width: 360
            onKey: value => root.keys = root.keys.concat([value])
        }
    }
}
