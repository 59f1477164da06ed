import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Elmaro

// A pop-up menu in the app's colours, on the kit's panel. A Menu does not take the Material theme of the
// items around it (it keeps the light default in the dark theme, dark text on white), so it names the
// theme, the ink and the panel colour itself. Its entries are `AppMenuItem`s.
Menu {
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.foreground: Theme.surfaceInk
    Material.accent: Theme.primaryStrong
    Material.background: Theme.menuBackground
    background: PopupPanel {
        implicitWidth: 200
        implicitHeight: 48
    }
}
