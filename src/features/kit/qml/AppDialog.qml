import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Elmaro

// A dialog on the kit's panel: the bottom sheet's colour with the dialog's corners, the title in the
// theme's ink and the standard buttons on the panel itself (the style would give them a strip of its own
// colour). The page host's style has a clear background, which the style's dialogs would take as theirs.
Dialog {
    id: dialog
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.foreground: Theme.surfaceInk
    // The standard buttons are written in the accent: one that reads on the sheet.
    Material.accent: Theme.primaryStrong
    Material.background: Theme.sheetBackground

    Overlay.modal: Rectangle { color: Theme.scrim }
    background: PopupPanel {
        color: Theme.sheetBackground
        radius: Theme.dialogRadius
    }
    header: Text {
        visible: dialog.title.length > 0
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        padding: 24
        bottomPadding: 0
        color: Theme.surfaceInk
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.DemiBold
    }
    footer: DialogButtonBox {
        visible: count > 0
        background: Item {}
    }
}
