import QtQuick
import QtQuick.Layouts
import Elmaro

// A card with a title row (and optional text button) over its content, both as wide as the card.
GlassCard {
    id: card
    property string title
    property string actionLabel
    default property alias body: bodyHolder.data
    signal action()
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: card.width
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.topMargin: 14
            Layout.rightMargin: 8
            Layout.bottomMargin: 4
            Text {
                text: card.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                font.letterSpacing: -0.2
                color: Theme.surfaceInk
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            TextButton {
                visible: card.actionLabel !== ""
                text: card.actionLabel
                ink: Theme.surfaceInk
                onClicked: card.action()
            }
        }
        Item {
            id: bodyHolder
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 4
            Layout.bottomMargin: 16
            implicitHeight: childrenRect.height
        }
    }
}
