import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Elmaro

// A pop-up menu in the app's colours, on the kit's panel. A Menu does not take the Material theme of the
// items around it (it keeps the light default in the dark theme, dark text on white), so it names the
// theme, the ink and the panel colour itself. Its entries are `AppMenuItem`s: written in it, or made from
// a list (`entries`, one `entry` each, ahead of the written ones) when the menu first opens and kept in
// step with the list from then on, so a page with a long list pays nothing for the menu until it is used.
Menu {
    id: menu
    property alias entries: made.model
    property alias entry: made.delegate

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.foreground: Theme.surfaceInk
    Material.accent: Theme.primaryStrong
    Material.background: Theme.menuBackground
    background: PopupPanel {
        implicitWidth: 200
        implicitHeight: 48
    }

    Instantiator {
        id: made
        active: false
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
    onAboutToShow: made.active = true
}
