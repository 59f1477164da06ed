import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One goal on the goals page: its cover with the priority and percent pills and the name, the saved
// amount of the target, the bar, the deadline and monthly line, and the plus that adds money. A click,
// Enter or Space elsewhere opens the goal's page.
AbstractButton {
    id: card
    property string name
    property string cover
    property string colorHex
    property string emoji
    property color goalColor: AppColors.brand
    property bool highPriority: false
    property real progress: 0
    property string percentText
    property string savedText
    property string targetText
    property string line
    signal add()
    padding: 0
    implicitHeight: column.implicitHeight
    text: name
    Accessible.name: name + ", " + savedText + targetText
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 22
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
        GoalCover {
            objectName: "goalCardCover"
            Layout.fillWidth: true
            Layout.margins: 6
            Layout.bottomMargin: 0
            Layout.preferredHeight: 128
            cover: card.cover
            colorHex: card.colorHex
            icon: card.emoji
            radius: 20
            Item {
                anchors.fill: parent
                GlassTag {
                    objectName: "priorityTag"
                    visible: card.highPriority
                    x: 12
                    y: 12
                    icon: "local_fire_department"
                    text: "High priority"
                }
                GlassTag {
                    objectName: "percentTag"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    y: 12
                    text: card.percentText
                }
                Text {
                    objectName: "goalName"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 14
                    text: card.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: "white"
                    style: Text.Raised
                    styleColor: Qt.rgba(0, 0, 0, 0.35)
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 14
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Row {
                    Layout.fillWidth: true
                    clip: true
                    Text {
                        objectName: "goalSaved"
                        anchors.baseline: parent.children[1].baseline
                        text: card.savedText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.surfaceInk
                    }
                    Text {
                        objectName: "goalTarget"
                        text: card.targetText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.surfaceVariantInk
                    }
                }
                ProgressBar {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 7
                    percent: card.progress
                    color: card.goalColor
                }
                Text {
                    objectName: "goalLine"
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
                objectName: "addToGoal"
                iconName: "add"
                text: "Add money"
                iconColor: Theme.surface
                background: Rectangle {
                    radius: width / 2
                    color: Theme.surfaceInk
                    FocusRing {
                        shown: parent.parent.visualFocus
                        shapeRadius: parent.radius
                    }
                }
                onClicked: card.add()
            }
        }
    }
}
