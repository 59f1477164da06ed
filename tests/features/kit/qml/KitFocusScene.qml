import QtQuick
import Elmaro

// The kit's focusable controls in their Tab order over the backdrop, for the focus ring and accessible
// name tests and their picture.
Item {
    id: root
    property bool dark: false
    Binding { target: Theme; property: "dark"; value: root.dark }
    readonly property real themeMix: Theme.mix
    property var pressed: [] // the object names of the buttons pressed, in order
    function note(name) { pressed = pressed.concat([name]) }
    AppBackdrop { anchors.fill: parent }
    Column {
        x: 10; y: 10; spacing: 10; width: 400
        Row {
            spacing: 10
            FilledButton { objectName: "filled"; text: "Sign in"; trailingIcon: "arrow_forward"; onClicked: root.note(objectName) }
            OutlinedButton { objectName: "outlined"; text: "Duplicate"; leadingIcon: "content_copy"; onClicked: root.note(objectName) }
            TextButton { objectName: "text"; text: "Skip"; onClicked: root.note(objectName) }
        }
        Row {
            spacing: 10
            IconButton { objectName: "iconButton"; iconName: "arrow_back"; tonal: true; text: "Back"; onClicked: root.note(objectName) }
            FloatingButton { objectName: "floating"; text: "Add transaction"; onClicked: root.note(objectName) }
            StadiumChip { objectName: "chip"; text: "Expense"; onClicked: root.note(objectName) }
            ThemedSwitch { objectName: "switch" }
        }
        Segmented {
            width: parent.width
            selected: "income"
            items: [{ value: "expense", label: "Expense" }, { value: "income", label: "Income" }]
        }
        Row {
            spacing: 10
            EmojiField {}
            ColorRow { width: 300; selected: "#3B82F6" }
        }
        SwipeToConfirm { objectName: "swipe"; width: 360; label: "Save" }
        StatusChip { objectName: "statusChip"; icon: "cloud_off"; text: "Offline"; tone: AppColors.orange }
        FilledTextField { objectName: "field"; width: parent.width; label: "Email"; leadingIcon: "alternate_email" }
        AmountKeypad { width: 360; onKey: (value) => root.note("key_" + value) }
    }
}
