import QtQuick
import QtQuick.Controls
import Elmaro

// A kind of records on the data page: its label and count, a check mark while it goes into the backup.
AbstractButton {
    id: chip
    checkable: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    leftPadding: checked ? 8 : 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    implicitWidth: leftPadding + rightPadding + row.implicitWidth
    implicitHeight: topPadding + bottomPadding + row.implicitHeight
    Keys.onReturnPressed: toggle(), toggled()
    Keys.onEnterPressed: toggle(), toggled()

    contentItem: Row {
        id: row
        spacing: 4
        KitIcon {
            visible: chip.checked
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: 16
            color: Theme.inverseSurfaceInk
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            color: chip.checked ? Theme.inverseSurfaceInk : Theme.surfaceInk
        }
    }
    background: Rectangle {
        radius: height / 2
        color: chip.checked ? Theme.inverseSurface : Theme.glass
        border.width: 1
        border.color: Theme.hairline
        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.radius
        }
    }
}
