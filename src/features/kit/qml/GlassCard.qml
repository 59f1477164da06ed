import QtQuick
import Elmaro

// The theme's card: glass fill, no shadow, corner radius 24 with a hairline border, content clipped.
Rectangle {
    id: card
    default property alias content: holder.data
    property real padding: 0
    radius: Theme.cardRadius
    color: Theme.glass
    border.width: 1
    border.color: Theme.hairline
    clip: true
    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
