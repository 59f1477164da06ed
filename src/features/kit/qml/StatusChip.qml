import QtQuick
import Elmaro

// A pill of one colour at 12% opacity holding an icon and a bold text; the icon can turn once a second.
Rectangle {
    id: chip
    property string icon
    property string text
    property color tone: AppColors.brand
    property bool spinning: false
    signal tapped()
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10
    radius: 20
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)

    Row {
        id: row
        x: 10
        y: 5
        spacing: 6
        KitIcon {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            size: 15
            color: chip.tone
            RotationAnimator on rotation {
                from: 0; to: 360; duration: 1000; loops: Animation.Infinite
                running: chip.spinning
            }
            Binding on rotation { when: !chip.spinning; value: 0 }
        }
        Text {
            objectName: "chipText"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: chip.tone
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: chip.tapped()
    }
}
