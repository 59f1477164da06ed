import QtQuick
import Elmaro

// A menu with entries made from a list ahead of one written in it.
Item {
    id: scene
    property var names: ["One", "Two", "Three"]
    property alias menu: menu
    function open() { menu.popup(scene, 10, 10) }

    AppMenu {
        id: menu
        objectName: "listMenu"
        entries: scene.names
        entry: AppMenuItem {
            required property var modelData
            objectName: "listEntry"
            text: modelData
        }
        AppMenuItem {
            objectName: "writtenEntry"
            text: "Written"
        }
    }
}
