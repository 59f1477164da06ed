import QtQuick
import Elmaro
import Qt5Compat.GraphicalEffects

// The product's mark: a rounded square with a soft brand-green shadow below it.
Item {
    id: root
    property real size: 44
    implicitWidth: size
    implicitHeight: size

    DropShadow {
        anchors.fill: mark
        source: mark
        horizontalOffset: 0
        verticalOffset: 0.1 * root.size
        radius: 0.4 * root.size
        samples: Math.min(64, Math.round(0.8 * root.size) + 1)
        color: Qt.rgba(AppColors.brand.r, AppColors.brand.g, AppColors.brand.b, 0.35)
        transparentBorder: true
    }
    LogoPainter {
        id: mark
        objectName: "logoMark"
        width: root.size
        height: root.size
    }
}
