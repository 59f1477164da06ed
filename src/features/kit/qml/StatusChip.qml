import QtQuick
import Elmaro

// A pill of one colour at 12% opacity holding an icon and a bold text; the icon can turn once a second.
// A `tappable` chip is a button: it takes the keyboard focus, and Enter or Space is the tap.
Rectangle {
    id: chip
    property string icon
    property string text
    property color tone: AppColors.brand
    property bool spinning: false
    property bool tappable: true
    signal tapped()
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10
    radius: 20
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
    activeFocusOnTab: tappable
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Accessible.onPressAction: if (tappable) tapped()
    Keys.onReturnPressed: if (tappable) tapped()
    Keys.onEnterPressed: if (tappable) tapped()
    Keys.onSpacePressed: if (tappable) tapped()

    FocusRing {
        shown: chip.activeFocus
        shapeRadius: chip.radius
    }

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
        enabled: chip.tappable
        onClicked: chip.tapped()
    }
}
