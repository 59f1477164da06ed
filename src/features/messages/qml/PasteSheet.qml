import QtQuick
import QtQuick.Controls
import Elmaro

// The paste sheet: one field for any number of pasted money messages, their count, the clipboard and the
// add button. Open it with showPasteSheet(); it closes itself after an add and then shows its toast.
BottomSheet {
    id: sheet
    objectName: "pasteSheet"
    focus: true
    readonly property real lineStep: Theme.lineHeight(15, 1.35)
    // Grows with its content up to the window, so a long paste never pushes the button out of sight.
    height: Math.min(implicitHeight, parent ? parent.height - 24 : implicitHeight)

    function showPasteSheet() { open() }

    // The sheet counts as shown from the start of its slide: an add pressed before the slide ends still
    // closes it with its toast.
    onAboutToShow: vm.opened()
    onOpened: field.forceActiveFocus()
    onClosed: vm.closed()

    PasteSheetViewModel {
        id: vm
        onCloseRequested: sheet.close()
    }

    Column {
        width: sheet.width
        leftPadding: 20
        rightPadding: 20
        bottomPadding: 20
        spacing: 12
        readonly property real inner: width - leftPadding - rightPadding

        Text {
            objectName: "pasteTitle"
            width: parent.inner
            text: vm.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        Text {
            objectName: "pasteIntro"
            width: parent.inner
            text: vm.intro
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.surfaceVariantInk
        }
        // Five lines high, growing to eight, then scrolling.
        Rectangle {
            id: box
            width: parent.inner
            height: Math.max(5, Math.min(8, field.lineCount)) * sheet.lineStep + field.topPadding + field.bottomPadding
            radius: Theme.fieldRadius
            color: Theme.inputFill
            border.width: field.activeFocus ? 1.4 : 1
            border.color: field.activeFocus ? Theme.primary : Theme.hairline
            clip: true

            Flickable {
                id: flick
                anchors.fill: parent
                contentWidth: width
                contentHeight: field.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                TextArea.flickable: TextArea {
                    id: field
                    objectName: "pasteField"
                    text: vm.text
                    onTextChanged: vm.text = text
                    placeholderText: vm.hint
                    placeholderTextColor: Qt.rgba(Theme.surfaceVariantInk.r, Theme.surfaceVariantInk.g,
                                                  Theme.surfaceVariantInk.b, 0.7)
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.surfaceInk
                    selectByMouse: true
                    selectionColor: Theme.primary
                    selectedTextColor: Theme.primaryInk
                    leftPadding: Theme.fieldInsetH
                    rightPadding: Theme.fieldInsetH
                    topPadding: Theme.fieldInsetV
                    bottomPadding: Theme.fieldInsetV
                    background: null
                    Accessible.name: vm.title
                    // Tab leaves the field instead of typing a tab; Enter starts a new line.
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: pasteButton
                }
            }
        }
        Item {
            width: parent.inner
            height: pasteButton.height
            TextButton {
                id: pasteButton
                objectName: "pasteButton"
                x: -Theme.textButtonInset
                text: vm.pasteLabel
                leadingIcon: "content_paste"
                Accessible.name: vm.pasteLabel
                onClicked: vm.pasteFromClipboard()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                KeyNavigation.tab: addButton
                KeyNavigation.backtab: field
            }
            Text {
                objectName: "pasteCount"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - pasteButton.width)
                visible: vm.countText !== ""
                text: vm.countText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
            }
        }
        FilledButton {
            id: addButton
            objectName: "addButton"
            width: parent.inner
            text: vm.addLabel
            enabled: vm.canAdd
            Accessible.name: vm.addLabel
            onClicked: vm.add()
            Keys.onReturnPressed: if (enabled) clicked()
            Keys.onEnterPressed: if (enabled) clicked()
            KeyNavigation.tab: field
            KeyNavigation.backtab: pasteButton
        }
    }
}
