import QtQuick
import QtQuick.Layouts
import Elmaro

// The recent transactions: "Transactions" with "More", then the first five as tiles that open the
// editor, or an empty card whose button adds the first expense.
ColumnLayout {
    id: card
    objectName: "recentCard"
    property var rows: []
    signal more()
    signal openRow(int row)
    signal add()
    spacing: 0

    SectionHeader {
        Layout.fillWidth: true
        title: "Transactions"
        actionLabel: "More"
        onAction: card.more()
    }
    GlassCard {
        visible: card.rows.length === 0
        Layout.fillWidth: true
        Layout.topMargin: 8
        implicitHeight: empty.implicitHeight + 24
        EmptyView {
            id: empty
            objectName: "recentEmpty"
            y: 12
            width: parent.width
            icon: "receipt_long"
            title: "No transactions yet"
            message: "Add your first expense or income."
            actionLabel: "Add transaction"
            onAction: card.add()
        }
    }
    Repeater {
        model: card.rows
        HomeButton {
            id: row
            required property var modelData
            required property int index
            objectName: "recentRow" + index
            Layout.fillWidth: true
            Layout.topMargin: index === 0 ? 8 : 0
            implicitHeight: tile.implicitHeight
            text: modelData.title
            onClicked: card.openRow(index)
            contentItem: MoneyTile {
                id: tile
                title: row.modelData.title
                subtitle: row.modelData.subtitle
                showAmount: true
                amount: row.modelData.amount
                currency: row.modelData.currency || ""
                note: row.modelData.note
                avatar.size: 50
                avatar.emoji: row.modelData.emoji || ""
                avatar.colorHex: row.modelData.color || ""
                avatar.label: row.modelData.label || ""
                onTapped: row.clicked()
            }
        }
    }
}
