import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One event on the events page: the avatar, the name (struck through when finished), the dates and
// count line, the amount spent with the edit button, and the budget bar when the event has a budget.
// A click, Enter or Space opens its transactions; a right click or a long press opens the editor.
AbstractButton {
    id: card
    property string emoji
    property string name
    property bool finished: false
    property string line
    property string spentText
    property string noRate
    property bool budgetShown: false
    property real percent: 0
    property color barColor: AppColors.brand
    property string budgetText
    signal edit()
    padding: 16
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    text: name
    Accessible.name: name + ", " + spentText
    Accessible.description: line
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onPressAndHold: edit()

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: card.edit()
    }

    background: Rectangle {
        radius: 20
        color: Theme.glass
        border.width: 1
        border.color: Theme.hairline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.surfaceInk
            opacity: card.down ? 0.08 : card.hovered ? 0.04 : 0
        }
        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: ColumnLayout {
        id: column
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            CategoryAvatar {
                size: 42
                emoji: card.emoji
                label: card.name
            }
            // The amount sits on the name's line, so the dates and count line runs under both and keeps
            // a range of dates whole at the usual width.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Text {
                        objectName: "eventName"
                        Layout.fillWidth: true
                        text: card.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        font.strikeout: card.finished
                        color: Theme.surfaceInk
                    }
                    Text {
                        objectName: "eventSpent"
                        text: card.spentText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: AppColors.red
                    }
                }
                NoRateNote {
                    objectName: "eventNoRate"
                    Layout.fillWidth: true
                    text: card.noRate
                }
                Text {
                    objectName: "eventLine"
                    Layout.fillWidth: true
                    text: card.line
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
            }
            IconButton {
                objectName: "editEvent"
                iconName: "edit"
                iconSize: 20
                text: "Edit"
                onClicked: card.edit()
            }
        }
        ProgressBar {
            objectName: "eventBudgetBar"
            visible: card.budgetShown
            Layout.fillWidth: true
            Layout.preferredHeight: 6
            percent: card.percent
            color: card.barColor
        }
        Text {
            objectName: "eventBudget"
            visible: card.budgetShown
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: card.budgetText
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.surfaceVariantInk
        }
    }
}
