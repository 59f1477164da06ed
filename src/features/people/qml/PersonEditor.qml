import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Creates a person or changes or deletes one: the name, the phone, the e-mail and a note. A delete is
// refused while a debt names the person; otherwise the person's transactions are untagged first. It
// closes after a save or a delete.
Item {
    id: page
    objectName: "personEditor"
    property var person
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    PersonEditorViewModel {
        id: vm
        person: page.person
        onDone: (result) => page.done(result)
    }
    Component.onCompleted: if (vm.isNew) Qt.callLater(() => nameField.forceActiveFocus())

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: vm.title
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
            IconButton {
                objectName: "deletePerson"
                visible: !vm.isNew
                iconName: "delete"
                iconColor: AppColors.red
                text: "Delete"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.deletePerson()
            }
        }

        FormScroller {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: form.height + 32

            ColumnLayout {
                id: form
                width: Math.min(600, flick.width - 32)
                x: (flick.width - width) / 2
                y: 8
                spacing: 16

                FilledTextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: "Name"
                    text: vm.name
                    onTextEdited: vm.name = text
                    onAccepted: vm.save()
                }
                FilledTextField {
                    objectName: "phoneField"
                    Layout.fillWidth: true
                    label: "Phone (optional)"
                    text: vm.phone
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    onTextEdited: vm.phone = text
                    onAccepted: vm.save()
                }
                FilledTextField {
                    objectName: "emailField"
                    Layout.fillWidth: true
                    label: "Email (optional)"
                    text: vm.email
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    onTextEdited: vm.email = text
                    onAccepted: vm.save()
                }
                FilledTextField {
                    objectName: "noteField"
                    Layout.fillWidth: true
                    label: "Note (optional)"
                    text: vm.note
                    onTextEdited: vm.note = text
                    onAccepted: vm.save()
                }
            }
        }

        SaveBar {
            objectName: "saveBar"
            Layout.fillWidth: true
            label: "Save"
            onSave: vm.save()
        }
    }
}
