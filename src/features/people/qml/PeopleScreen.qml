import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The people page: one row per person with their phone, e-mail and count of transactions (or the empty
// view), and the floating button for a new person. A row opens the person's transactions, its pencil
// the editor. Every text comes from the view model.
Item {
    id: page
    objectName: "peopleScreen"
    property bool canGoBack: false
    readonly property string title: "People"
    signal done(var result)

    readonly property alias vm: vm
    readonly property real contentWidth: Math.min(640, width - 32)

    PeopleScreenViewModel {
        id: vm
    }

    CategoryPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: page.title
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
    }

    EmptyView {
        objectName: "peopleEmpty"
        visible: vm.empty
        anchors.centerIn: parent
        width: page.contentWidth
        icon: "group"
        title: "No people yet"
        message: "Add people to tag who you paid, or who you lent to."
    }

    ListView {
        id: list
        objectName: "peopleList"
        visible: !vm.empty
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topMargin: 4
        clip: true
        spacing: 8
        footer: Item { width: 1; height: 96 }
        model: vm.rows
        keyNavigationEnabled: true
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: slot
            required property int index
            required property var modelData
            width: list.width
            height: row.implicitHeight
            AbstractButton {
                id: row
                objectName: "personRow" + slot.index
                x: (slot.width - width) / 2
                width: page.contentWidth
                padding: 12
                focusPolicy: Qt.StrongFocus
                implicitHeight: content.implicitHeight + topPadding + bottomPadding
                text: slot.modelData.name
                Accessible.name: slot.modelData.name
                Accessible.description: slot.modelData.line
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: vm.open(slot.index)
                background: Rectangle {
                    radius: 18
                    color: Theme.glass
                    border.width: 1
                    border.color: Theme.hairline
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: Theme.surfaceInk
                        opacity: row.down ? 0.08 : row.hovered ? 0.04 : 0
                    }
                    FocusRing {
                        shown: row.visualFocus
                        shapeRadius: parent.radius
                    }
                }
                contentItem: RowLayout {
                    id: content
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 42
                        Layout.preferredHeight: 42
                        radius: 21
                        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
                        Text {
                            anchors.centerIn: parent
                            text: slot.modelData.initials
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: Theme.primaryStrong
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "personName"
                            Layout.fillWidth: true
                            text: slot.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: Theme.surfaceInk
                        }
                        Text {
                            objectName: "personLine"
                            Layout.fillWidth: true
                            text: slot.modelData.line
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.surfaceVariantInk
                        }
                    }
                    IconButton {
                        objectName: "editPerson" + slot.index
                        iconName: "edit"
                        iconSize: 20
                        text: "Edit"
                        onClicked: vm.edit(slot.index)
                    }
                }
            }
        }
    }

    FloatingButton {
        objectName: "addPerson"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "person_add"
        text: "New person"
        onClicked: vm.create()
    }
}
