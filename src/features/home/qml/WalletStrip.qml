import QtQuick
import QtQuick.Controls
import Elmaro

// The wallet strip: "My wallets" with "See all", then a 104 px horizontal strip of the Add item and every
// wallet that is not archived (those left out of the total too).
Column {
    id: strip
    objectName: "walletStrip"
    property var wallets: []
    signal seeAll()
    signal add()
    signal openWallet(string walletId)
    spacing: 4

    SectionHeader {
        width: strip.width
        title: "My wallets"
        actionLabel: "See all"
        onAction: strip.seeAll()
    }
    ListView {
        id: row
        objectName: "walletStripList"
        width: strip.width
        height: 104
        orientation: ListView.Horizontal
        spacing: 6
        clip: true
        activeFocusOnTab: false
        model: strip.wallets.length + 1
        delegate: RoundItem {
            id: entry
            required property int index
            readonly property var wallet: index > 0 ? strip.wallets[index - 1] : null
            objectName: index === 0 ? "addWallet" : "stripWallet" + (index - 1)
            y: 4
            label: wallet ? wallet.name : "Add"
            caption: wallet ? wallet.caption : ""
            circleColor: wallet ? Qt.rgba(wallet.color.r, wallet.color.g, wallet.color.b, Theme.dark ? 0.22 : 0.16)
                                : Theme.inverseSurface
            ringColor: wallet ? Qt.rgba(1, 1, 1, 0.8) : "transparent"
            onActiveFocusChanged: if (activeFocus) row.positionViewAtIndex(index, ListView.Contain)
            onClicked: wallet ? strip.openWallet(wallet.walletId) : strip.add()
            KitIcon {
                visible: entry.wallet === null
                anchors.centerIn: parent
                name: "add"
                size: 26
                color: Theme.inverseSurfaceInk
            }
            Text {
                visible: entry.wallet !== null
                anchors.centerIn: parent
                text: entry.wallet ? entry.wallet.icon : ""
                textFormat: Text.PlainText
                font.pixelSize: 24
            }
        }
    }
}
