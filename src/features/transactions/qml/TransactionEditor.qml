import QtQuick
import Elmaro

// The editor of one money entry: a new expense, income or transfer, or an existing transaction.
PlaceholderPage {
    title: "New expense"
    property var txn
    property string kind: "expense"
    property string walletId
    property string categoryId
}
