import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One recurring item on the bills page: the category avatar, the name and the schedule line, the signed
// amount over its due chip, and for an active item "Skip" and "Mark paid" (or "Received"). A click, Enter
// or Space opens the editor. Every text comes from the page's view model.
AbstractButton {
    id: card
    property string emoji
    property string colorHex
    property string name
    property string subtitle
    property real amount: 0
    property string currency
    property string chipText
    property string chipTone: "muted"
    property bool active: true
    property string postLabel
    property string postIcon
    signal post()
    signal skip()
    padding: 16
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    text: name
    Accessible.name: name + ", " + chipText
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    readonly property color chipInk: chipTone === "overdue" ? AppColors.red
                                     : chipTone === "soon" ? AppColors.orange : Theme.surfaceVariantInk
    readonly property color chipFill: chipTone === "overdue" ? AppColors.red
                                      : chipTone === "soon" ? AppColors.amber : Theme.surfaceVariantInk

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
                colorHex: card.colorHex
                label: card.name
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "tileName"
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
                    objectName: "tileSubtitle"
                    Layout.fillWidth: true
                    text: card.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
            }
            ColumnLayout {
                spacing: 4
                AmountText {
                    objectName: "tileAmount"
                    Layout.alignment: Qt.AlignRight
                    amount: card.amount
                    currency: card.currency
                    font.pixelSize: 15
                }
                Rectangle {
                    Layout.alignment: Qt.AlignRight
                    implicitWidth: chipLabel.implicitWidth + 16
                    implicitHeight: chipLabel.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(card.chipFill.r, card.chipFill.g, card.chipFill.b, 0.14)
                    Text {
                        id: chipLabel
                        objectName: "dueChip"
                        anchors.centerIn: parent
                        text: card.chipText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: card.chipInk
                    }
                }
            }
        }
        RowLayout {
            visible: card.active
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "skipButton"
                text: "Skip"
                onClicked: card.skip()
            }
            FilledButton {
                objectName: "postButton"
                text: card.postLabel
                leadingIcon: card.postIcon
                fill: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.16)
                ink: Theme.primaryStrong
                onClicked: card.post()
            }
        }
    }
}
