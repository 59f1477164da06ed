import QtQuick
import Elmaro

// The editors' wallet choice. `wallets` are wallet records in their order; the shown choice is taken
// afresh from `selectedId` whenever the label, the selection or the number of wallets changes, and a
// selection that is not listed (archived, deleted) shows the hint.
FieldDropdown {
    id: field
    property var wallets: []
    property string selectedId: ""
    signal changed(string syncId)
    readonly property int walletCount: wallets.length
    leadingIcon: "account_balance_wallet"
    items: EditorFields.walletItems(wallets)
    hint: EditorFields.hint(walletCount)

    function sync() { currentIndex = EditorFields.indexOf(items, selectedId) }
    onSelectedIdChanged: sync()
    onLabelChanged: sync()
    onWalletCountChanged: sync()
    onItemsChanged: sync()
    Component.onCompleted: sync()
    onPicked: (value) => {
        field.changed(value);
        sync();
    }
}
