import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The editors' person choice: "With" a person or "Nobody", and "Add person", which selects the person
// it creates at once.
RowLayout {
    id: field
    property string selectedId: ""
    signal changed(var syncId) // null for "Nobody"
    spacing: 8

    PersonFieldModel {
        id: people
        selectedId: field.selectedId
        onAdded: (syncId) => field.changed(syncId)
    }

    FieldDropdown {
        id: box
        objectName: "personDropdown"
        Layout.fillWidth: true
        label: "With"
        leadingIcon: "group"
        items: people.items
        currentIndex: people.currentIndex
        onPicked: (value) => {
            field.changed(value === undefined ? null : value);
            currentIndex = Qt.binding(() => people.currentIndex);
        }
    }
    IconButton {
        objectName: "addPerson"
        iconName: "person_add"
        text: "Add person"
        ToolTip.visible: hovered
        ToolTip.text: text
        onClicked: people.addPerson()
    }
}
