import QtQuick
import QtQuick.Controls
import Elmaro

// One total of the debts page: the label over the amount in the tile's colour. A selected tile sits on
// its colour at 12 % with a border in it; the change animates. A click, Enter or Space chooses its side.
AbstractButton {
    id: tile
    property string label
    property string amountText
    property string noRate
    property color tint: AppColors.brand
    property bool selected: false
    padding: 14
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    text: label
    Accessible.name: label + ", " + amountText
    Accessible.checkable: true
    Accessible.checked: selected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 18
        color: tile.selected ? Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.12) : Theme.surfaceContainer
        border.width: 1.4
        border.color: tile.selected ? tile.tint : "transparent"
        Behavior on color { ColorAnimation { duration: 220 } }
        Behavior on border.color { ColorAnimation { duration: 220 } }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.surfaceInk
            opacity: tile.down ? 0.08 : tile.hovered ? 0.04 : 0
        }
        FocusRing {
            shown: tile.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: Column {
        id: column
        spacing: 4
        Text {
            width: parent.width
            text: tile.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.surfaceVariantInk
        }
        Text {
            objectName: "summaryAmount"
            width: parent.width
            height: 28
            text: tile.amountText
            textFormat: Text.PlainText
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.Bold
            color: tile.tint
        }
        NoRateNote {
            objectName: "summaryNoRate"
            width: parent.width
            text: tile.noRate
        }
    }
}
