import QtQuick
import QtQuick.Layouts
import Elmaro

// One in / out pill of the balance card: a faint fill of its colour, the arrow and the label in it; the
// pill shrinks to the room it gets and cuts the label.
Rectangle {
    id: pill
    property string icon
    property color tone: AppColors.brand
    property string label
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 30
    radius: 15
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.14)
    RowLayout {
        id: row
        x: 10
        width: pill.width - 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        KitIcon { name: pill.icon; size: 16; color: pill.tone }
        Text {
            objectName: "miniFlowLabel"
            Layout.fillWidth: true
            text: pill.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: pill.tone
        }
    }
}
