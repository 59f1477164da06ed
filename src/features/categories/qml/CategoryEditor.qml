import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// Adds or edits one category: emoji and name, type, parent, keywords, colour and the archived switch,
// with the delete in the bar; the move sheet asks where the things that use a deleted category go.
// It closes with the saved category's syncId, or with nothing after a delete or on the way back.
Item {
    id: page
    property bool income: false
    property var category
    property var parentId
    property bool canGoBack: false
    signal done(var result)

    CategoryEditorViewModel {
        id: vm
        startIncome: page.income
        category: page.category
        parentId: page.parentId
        onDone: (result) => page.done(result)
        onMoveSheetChanged: {
            // Opened once the sheet's content has its height: the sheet rises to the height it has then.
            if (moveSheetOpen) Qt.callLater(() => { if (vm.moveSheetOpen) moveSheet.open() });
            else moveSheet.close();
        }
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
                objectName: "deleteCategory"
                visible: !vm.isNew
                enabled: !vm.busy
                iconName: "delete"
                iconColor: AppColors.red
                text: "Delete"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.deleteCategory()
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

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    EmojiField {
                        objectName: "emojiField"
                        emoji: vm.shownIcon
                        onPicked: (emoji) => vm.pickIcon(emoji)
                    }
                    FilledTextField {
                        id: nameField
                        objectName: "nameField"
                        Layout.fillWidth: true
                        label: "Category name"
                        text: vm.name
                        onTextEdited: vm.name = text
                        onAccepted: vm.save()
                    }
                }
                Segmented {
                    objectName: "typeSwitch"
                    Layout.fillWidth: true
                    visible: vm.typeSwitchShown
                    items: [{ value: false, label: "Expense" }, { value: true, label: "Income" }]
                    selected: vm.income
                    onChanged: (value) => vm.income = value
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: vm.parentFieldShown
                    spacing: 6
                    Text {
                        text: "Parent category"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.surfaceVariantInk
                    }
                    AppComboBox {
                        id: parentField
                        objectName: "parentField"
                        Layout.fillWidth: true
                        model: vm.parentChoices
                        textRole: "label"
                        valueRole: "value"
                        currentIndex: vm.parentIndex
                        font.family: Theme.fontFamily
                        Accessible.name: "Parent category"
                        // Picking breaks the binding; the type switch rebuilds the choices, so it is set again.
                        onActivated: (index) => {
                            vm.pickParent(index);
                            currentIndex = Qt.binding(() => vm.parentIndex);
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    FilledTextField {
                        objectName: "keywordsField"
                        Layout.fillWidth: true
                        label: "Keywords (optional)"
                        text: vm.keywords
                        inputMethodHints: Qt.ImhNoAutoUppercase
                        onTextEdited: vm.keywords = text
                        onAccepted: vm.save()
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: Theme.fieldInsetH
                        text: "Comma separated. Notes containing them suggest this category, e.g. \"uber, bolt, matatu\"."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Theme.lineHeight(12, 1.35)
                        color: Theme.surfaceVariantInk
                    }
                }
                Text {
                    text: "Colour"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                ColorRow {
                    objectName: "colorRow"
                    Layout.fillWidth: true
                    selected: vm.color
                    onPicked: (color) => vm.color = color
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: !vm.isNew
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            text: "Archived"
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Theme.surfaceInk
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "Hidden when picking; past transactions keep it"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.surfaceVariantInk
                        }
                    }
                    ThemedSwitch {
                        objectName: "archivedSwitch"
                        checked: vm.archived
                        Accessible.name: "Archived"
                        onToggled: vm.archived = checked
                    }
                }
            }
        }

        SaveBar {
            objectName: "saveBar"
            Layout.fillWidth: true
            label: "Save"
            busy: vm.busy
            onSave: vm.save()
        }
    }

    BottomSheet {
        id: moveSheet
        objectName: "moveSheet"
        // Follows its content: the list of targets is laid out only once the sheet shows.
        height: implicitHeight
        onClosed: vm.finishMoveSheet("")
        Column {
            width: moveSheet.width
            bottomPadding: 16
            Text {
                objectName: "moveSheetLine"
                x: 20
                width: parent.width - 40
                bottomPadding: 8
                text: vm.moveSheetLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
                color: Theme.surfaceInk
            }
            ListView {
                id: targets
                width: parent.width
                // Known before the sheet rises: the sheet takes its height when it opens.
                height: Math.min(vm.moveTargets.length * 56, page.height * 0.6)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: vm.moveTargets
                delegate: CategoryTile {
                    required property var modelData
                    required property int index
                    objectName: "moveTarget" + index
                    width: targets.width
                    avatarSize: 34
                    implicitHeight: 56
                    name: modelData.name
                    emoji: modelData.emoji
                    colorHex: modelData.colorHex
                    onClicked: vm.finishMoveSheet(modelData.syncId)
                }
            }
        }
    }
}
