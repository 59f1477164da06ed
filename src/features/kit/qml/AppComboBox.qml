import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Elmaro

// A drop-down list whose list opens on the kit's panel, its entries shown as written (a name with "&"
// is no mnemonic) in the theme's ink, the current one in the primary colour.
ComboBox {
    id: box
    popup.background: PopupPanel {}
    popup.Material.theme: Theme.dark ? Material.Dark : Material.Light
    // Room above and below the entries, so a highlighted first or last one keeps the panel's round corners.
    popup.topPadding: 8
    popup.bottomPadding: 8
    popup.height: Math.min(popup.contentItem.implicitHeight + popup.topPadding + popup.bottomPadding,
                           box.Window.height - popup.topMargin - popup.bottomMargin)
    delegate: MenuItem {
        id: entry
        required property int index
        required property var model
        objectName: "comboChoice" + index
        width: ListView.view ? ListView.view.width : box.width
        // A list of maps gives each entry as modelData; a list model gives its roles.
        text: {
            if (!box.textRole) return model.modelData;
            const data = model.modelData;
            return data !== undefined && data !== null && typeof data === "object" ? data[box.textRole] : model[box.textRole];
        }
        highlighted: box.highlightedIndex === index
        hoverEnabled: box.hoverEnabled
        contentItem: Text {
            text: entry.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: box.currentIndex === entry.index ? AppColors.legible(Theme.primary, Theme.menuBackground) : Theme.surfaceInk
        }
        // The theme's ink over the panel, not the style's grey.
        background: Rectangle {
            color: Qt.rgba(Theme.surfaceInk.r, Theme.surfaceInk.g, Theme.surfaceInk.b, entry.highlighted || entry.hovered ? 0.08 : 0)
        }
    }
}
