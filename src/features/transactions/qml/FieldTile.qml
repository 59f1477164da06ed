import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// A tappable field of the editors: the leading item in a 40 by 40 box, the title (a placeholder when
// `muted`), an optional "✨" badge pill and a chevron.
AbstractButton {
    id: tile
    property Component leading
    property string title
    property bool muted: false
    property string badge: ""
    signal tap()
    implicitHeight: 64
    padding: 12
    Accessible.name: title
    onClicked: tap()

    background: Rectangle {
        radius: 18
        color: Theme.surfaceContainer
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Theme.surfaceInk
            opacity: tile.down ? 0.08 : tile.hovered ? 0.04 : 0
        }
        FocusRing {
            shown: tile.visualFocus
            shapeRadius: 18
        }
    }
    contentItem: RowLayout {
        spacing: 12
        Loader {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            sourceComponent: tile.leading
        }
        Text {
            Layout.fillWidth: true
            text: tile.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: tile.muted ? Font.Medium : Font.DemiBold
            color: tile.muted ? Theme.surfaceVariantInk : Theme.surfaceInk
        }
        Rectangle {
            objectName: "fieldTileBadge"
            visible: tile.badge !== ""
            radius: height / 2
            color: Qt.rgba(AppColors.amber.r, AppColors.amber.g, AppColors.amber.b, 0.18)
            implicitWidth: badgeText.implicitWidth + 16
            implicitHeight: badgeText.implicitHeight + 6
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: "\u2728 " + tile.badge
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.bold: true
                color: Theme.surfaceInk
            }
        }
        KitIcon {
            name: "chevron_right"
            size: 20
            color: Theme.surfaceVariantInk
        }
    }
}
