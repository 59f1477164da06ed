import QtQuick
import Elmaro

// The edition tag: a pill with "VENDIMO".
Rectangle {
    id: root
    // For dark backgrounds such as the hero gradient.
    property bool light: false
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: light ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(AppColors.brand.r, AppColors.brand.g, AppColors.brand.b, 0.13)

    Text {
        id: label
        anchors.centerIn: parent
        text: "VENDIMO"
        font.family: Theme.fontFamily
        font.pixelSize: 10 // 9.5 in the design; Qt pixel sizes are whole
        font.weight: Font.Bold
        font.letterSpacing: 1.5
        color: root.light ? Qt.rgba(1, 1, 1, 0.9) : (Theme.dark ? AppColors.mint : AppColors.forest)
    }
}
