import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Elmaro

// The balance card: a 168 px block whose green-tinted panel starts 14 px down, holding the total, the eye
// button and this month's in and out pills, with the featured wallet's tile standing over the panel's
// right column and rising above its top edge.
Item {
    id: card
    objectName: "balanceCard"
    property var balance: ({})
    readonly property var featured: balance.featured || null
    signal toggle()
    signal openWallet(string walletId)
    implicitHeight: 168

    Glass {
        id: panel
        y: 14
        width: card.width
        height: card.height - 14
        radius: 30
        blur: 18
        tint: Theme.dark ? Qt.rgba(0.09, 0.42, 0.27, 0.30) : Qt.rgba(0.09, 0.76, 0.45, 0.12)
        ColumnLayout {
            x: 18
            y: 14
            // Clear of the featured tile (122 px, 14 px from the edge) by the rows' own 8 px.
            width: panel.width - 18 - (card.featured ? 14 + 122 + 8 : 18)
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Rectangle {
                    objectName: "balanceBadge"
                    width: 30
                    height: 30
                    radius: 15
                    color: Theme.inverseSurface
                    KitIcon {
                        anchors.centerIn: parent
                        name: "account_balance_wallet"
                        size: 16
                        color: Theme.inverseSurfaceInk
                    }
                }
                Text {
                    text: "Balance"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.surfaceVariantInk
                }
                IconButton {
                    objectName: "privacyEye"
                    iconName: card.balance.hidden ? "visibility_off" : "visibility"
                    iconSize: 20
                    text: card.balance.hidden ? "Show amounts" : "Hide amounts"
                    onClicked: card.toggle()
                }
                Item { Layout.fillWidth: true }
            }
            BigAmount {
                objectName: "balanceTotal"
                Layout.fillWidth: true
                amount: card.balance.total || 0
                size: 30
            }
            Text {
                objectName: "balanceNoRate"
                visible: text !== ""
                Layout.fillWidth: true
                text: card.balance.noRate || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: AppColors.orange
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                MiniFlow {
                    objectName: "flowIn"
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    icon: "south_west"
                    tone: AppColors.brand
                    label: card.balance.income || ""
                }
                MiniFlow {
                    objectName: "flowOut"
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    icon: "north_east"
                    tone: AppColors.red
                    label: card.balance.expense || ""
                }
            }
        }
    }

    HomeButton {
        id: tile
        objectName: "featuredWallet"
        visible: card.featured !== null
        x: card.width - 14 - width
        y: 0
        width: 122
        height: card.height - 20
        radius: 22
        text: card.featured ? card.featured.name : ""
        Accessible.name: text
        onClicked: card.openWallet(card.featured.walletId)
        contentItem: Item {
            // The brand colours on the diagonal, from the top left corner to the bottom right.
            SmoothShape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0
                        x2: tile.width; y2: tile.height
                        GradientStop { position: 0; color: AppColors.teal }
                        GradientStop { position: 0.5; color: AppColors.brand }
                        GradientStop { position: 1; color: AppColors.deepTeal }
                    }
                    PathSvg {
                        readonly property real r: tile.radius
                        readonly property real w: tile.width
                        readonly property real h: tile.height
                        path: "M " + r + " 0 H " + (w - r) + " A " + r + " " + r + " 0 0 1 " + w + " " + r +
                              " V " + (h - r) + " A " + r + " " + r + " 0 0 1 " + (w - r) + " " + h +
                              " H " + r + " A " + r + " " + r + " 0 0 1 0 " + (h - r) +
                              " V " + r + " A " + r + " " + r + " 0 0 1 " + r + " 0 Z"
                    }
                }
            }
            Text {
                x: 12
                y: 12
                text: card.featured ? card.featured.icon : ""
                textFormat: Text.PlainText
                font.pixelSize: 24
            }
            Column {
                x: 12
                width: parent.width - 24
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                spacing: 2
                Text {
                    objectName: "featuredName"
                    width: parent.width
                    text: card.featured ? card.featured.name : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: "white"
                }
                Text {
                    objectName: "featuredBalance"
                    width: parent.width
                    text: card.featured ? card.featured.balance : ""
                    textFormat: Text.PlainText
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: "white"
                }
                Text {
                    objectName: "featuredAccount"
                    visible: text !== ""
                    width: parent.width
                    text: card.featured ? card.featured.account : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: "white"
                    opacity: 0.8
                }
            }
        }
    }
}
