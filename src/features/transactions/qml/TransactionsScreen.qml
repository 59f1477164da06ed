import QtQuick
import Elmaro

// The transactions list, unfiltered or for one category, event, person or wallet.
PlaceholderPage {
    title: "Transactions"
    property string categoryId
    property string eventId
    property string personId
    property string walletId
}
