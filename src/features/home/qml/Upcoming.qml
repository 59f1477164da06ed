import QtQuick
import QtQuick.Layouts
import Elmaro

// The upcoming bills: the first four active items due within two weeks, overdue ones in red; every row
// and "Manage" open the bills page. With none the card takes no room.
Item {
    id: card
    objectName: "upcomingCard"
    property var rows: []
    signal manage()
    visible: rows.length > 0
    implicitHeight: visible ? section.implicitHeight : 0

    SectionCard {
    id: section
    width: card.width
    title: "Upcoming bills"
    actionLabel: "Manage"
    onAction: card.manage()

    ColumnLayout {
        width: parent.width
        spacing: 4
        Repeater {
            model: card.rows
            HomeButton {
                id: row
                required property var modelData
                required property int index
                objectName: "upcomingRow" + index
                Layout.fillWidth: true
                implicitHeight: line.implicitHeight + 12
                radius: 12
                text: modelData.title
                Accessible.name: modelData.title + ", " + modelData.subtitle
                onClicked: card.manage()
                contentItem: Item {
                    RowLayout {
                        id: line
                        y: 6
                        width: parent.width
                        spacing: 12
                        CategoryAvatar {
                            size: 42
                            emoji: row.modelData.emoji
                            colorHex: row.modelData.color || ""
                            label: row.modelData.label
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                color: Theme.surfaceInk
                            }
                            Text {
                                objectName: "upcomingSubtitle"
                                Layout.fillWidth: true
                                text: row.modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: row.modelData.overdue ? AppColors.red : Theme.surfaceVariantInk
                            }
                        }
                        AmountText { amount: row.modelData.amount; currency: row.modelData.currency || "" }
                    }
                }
            }
        }
    }
    }
}
