import QtQuick
import QtQuick.Layouts
import Elmaro

// A frosted card of the Account tab: its rows one under another, with thin dividers where the page puts
// them.
GlassCard {
    id: card
    default property alias rows: column.data
    implicitHeight: column.implicitHeight + 12

    ColumnLayout {
        id: column
        x: 6
        y: 6
        width: card.width - 12
        spacing: 0
    }
}
