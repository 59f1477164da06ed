import QtQuick
import Elmaro

// The painted backdrop with the content over it; every page carries one so it is opaque while it moves.
Item {
    id: root
    property bool dark: Theme.dark
    default property alias content: holder.data

    BackdropPainter {
        anchors.fill: parent
        dark: root.dark
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
