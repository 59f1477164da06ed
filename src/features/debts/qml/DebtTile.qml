import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One debt on the debts page: the avatar with the person's (or the debt's) initials, the name over the
// person and due line (red while overdue), what remains over the compact amount, and the paid bar. A
// click, Enter or Space opens the debt's page.
AbstractButton {
    id: card
    property string initials
    property string name
    property string line
    property bool overdue: false
    property bool lent: false
    property string remainingText
    property string ofText
    property real percent: 0
    readonly property color tint: lent ? AppColors.brand : AppColors.red
    padding: 16
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    text: name
    Accessible.name: name + ", " + remainingText
    Accessible.description: line
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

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
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 42
                Layout.preferredHeight: 42
                radius: 21
                color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.14)
                Text {
                    anchors.centerIn: parent
                    text: card.initials
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: card.tint
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "debtName"
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                Text {
                    objectName: "debtLine"
                    visible: card.line !== ""
                    Layout.fillWidth: true
                    text: card.line
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: card.overdue ? AppColors.red : Theme.surfaceVariantInk
                }
            }
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "debtRemaining"
                    Layout.alignment: Qt.AlignRight
                    text: card.remainingText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: card.tint
                }
                Text {
                    objectName: "debtOf"
                    Layout.alignment: Qt.AlignRight
                    text: card.ofText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
            }
        }
        ProgressBar {
            objectName: "debtBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 6
            percent: card.percent
            color: card.tint
        }
    }
}
