import QtQuick
import QtQuick.Layouts
import Elmaro

// The top spending: the Week / Month choice, then the first five categories of the range with their
// amount and share; a row with a category opens its transactions, "Other" answers nothing.
SectionCard {
    id: card
    objectName: "topSpending"
    property var spending: ({})
    readonly property var rows: spending.rows || []
    signal choose(bool month)
    signal seeDetails()
    signal openRow(int row)
    title: "Top spending"
    actionLabel: "See details"
    onAction: card.seeDetails()

    ColumnLayout {
        width: parent.width
        spacing: 4
        Segmented {
            objectName: "topRange"
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            items: [{ value: false, label: "Week" }, { value: true, label: "Month" }]
            selected: card.spending.month !== false
            onChanged: (value) => card.choose(value)
        }
        Text {
            visible: card.rows.length === 0
            text: "Nothing spent yet. \u{1F389}"
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.surfaceVariantInk
        }
        Repeater {
            model: card.rows
            HomeButton {
                id: row
                required property var modelData
                required property int index
                objectName: "topRow" + index
                Layout.fillWidth: true
                implicitHeight: line.implicitHeight + 12
                radius: 12
                enabled: modelData.tappable
                focusPolicy: modelData.tappable ? Qt.StrongFocus : Qt.NoFocus
                text: modelData.title
                Accessible.name: modelData.title + ", " + modelData.subtitle
                onClicked: card.openRow(index)
                contentItem: Item {
                    RowLayout {
                        id: line
                        y: 6
                        width: parent.width
                        spacing: 12
                        CategoryAvatar {
                            size: 42
                            emoji: row.modelData.emoji || ""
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
                                Layout.fillWidth: true
                                text: row.modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.surfaceVariantInk
                            }
                        }
                        Text {
                            text: row.modelData.percent
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: AppColors.red
                        }
                    }
                }
            }
        }
    }
}
