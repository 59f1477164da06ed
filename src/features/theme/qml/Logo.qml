import QtQuick
import Elmaro

// The product's mark: a rounded square with a soft brand-green shadow below it.
Item {
    id: root
    property real size: 44
    implicitWidth: size
    implicitHeight: size

    SoftShadow {
        source: mark
        verticalOffset: 0.1 * root.size
        // The mark's square rounds its corners by a quarter of its side.
        cornerRadius: 0.25 * root.size
        blur: 0.4 * root.size
        color: Qt.rgba(AppColors.brand.r, AppColors.brand.g, AppColors.brand.b, 0.35)
    }
    LogoPainter {
        id: mark
        objectName: "logoMark"
        width: root.size
        height: root.size
    }
}
