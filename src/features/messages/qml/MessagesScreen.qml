import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The SMS inbox: the paste card, the three tabs, the search field and date chips, the select-all row,
// one card per shown message, the empty view, and the bottom bar of the selection. Pull the list down to
// scan. Every text and rule is the view model's.
Item {
    id: page
    property bool canGoBack: false
    signal done(var result)

    MessagesScreenViewModel {
        id: vm
        onRangeRequested: (first, last, start, end) => {
            rangePicker.firstDate = first;
            rangePicker.lastDate = last;
            rangePicker.today = last;
            rangePicker.start = start;
            rangePicker.end = end;
            rangePicker.reset();
            rangeDialog.open();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: "SMS inbox"
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
            IconButton {
                objectName: "pasteAction"
                iconName: "content_paste"
                text: "Paste messages"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: pasteSheet.showPasteSheet()
            }
            IconButton {
                objectName: "setupAction"
                iconName: "tune"
                text: "Senders & rules"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.openSetup()
            }
        }

        ListView {
            id: list
            objectName: "messageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: vm.cards
            spacing: 10
            keyNavigationEnabled: false
            // No current card: a view with a current item hands it the focus whenever the cards change,
            // which took it from the search field in the header at each letter.
            currentIndex: -1
            readonly property real inner: Math.min(width - 32, 640)
            // Pulled down past this, a release scans.
            readonly property real pullReach: 72
            property bool pulled: false
            onContentYChanged: if (dragging && contentY - originY < -pullReach) pulled = true
            onDraggingChanged: if (!dragging && pulled) {
                pulled = false;
                vm._scan();
            }

            header: Column {
                width: list.width
                spacing: 12
                bottomPadding: 4
                Item { width: 1; height: 4 }
                Glass {
                    objectName: "pasteCard"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: list.inner
                    height: pasteRow.implicitHeight + 32
                    radius: 24
                    RowLayout {
                        id: pasteRow
                        x: 16; y: 16
                        width: parent.width - 32
                        spacing: 12
                        Rectangle {
                            width: 44; height: 44; radius: 22
                            color: Theme.inverseSurface
                            KitIcon {
                                anchors.centerIn: parent
                                name: "sms"
                                size: 22
                                color: Theme.inverseSurfaceInk
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: "Paste money messages"
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: Theme.surfaceInk
                            }
                            Text {
                                Layout.fillWidth: true
                                text: "Copy SMS from your phone and paste them here"
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.surfaceVariantInk
                            }
                        }
                        FilledButton {
                            objectName: "pasteCardButton"
                            text: "Paste"
                            onClicked: pasteSheet.showPasteSheet()
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                        }
                    }
                }
                Segmented {
                    objectName: "tabs"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: list.inner
                    items: vm.tabItems
                    selected: vm.tab
                    onChanged: (value) => vm.chooseTab(value)
                }
                FilledTextField {
                    id: searchField
                    objectName: "searchField"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: list.inner
                    leadingIcon: "search"
                    placeholderText: "Search name, phone, ref, amount\u2026"
                    Accessible.name: placeholderText
                    rightPadding: text.length > 0 ? 48 : Theme.fieldInsetH
                    text: vm.search
                    onTextChanged: vm.search = text
                    IconButton {
                        objectName: "clearSearch"
                        visible: searchField.text.length > 0
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "close"
                        text: "Clear search"
                        onClicked: searchField.text = ""
                    }
                }
                ListView {
                    id: dateChips
                    objectName: "dateChips"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: list.inner
                    height: 36
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: vm.dateChips
                    delegate: StadiumChip {
                        required property var modelData
                        objectName: "dateChip_" + modelData.key
                        text: modelData.label
                        checked: modelData.selected
                        checkable: false
                        Accessible.checkable: true
                        Accessible.checked: checked
                        onClicked: vm._pickRange(modelData.key)
                        onCheckedChanged: if (checked) chipsWheel.reveal(this)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                    SidewaysScroll {
                        id: chipsWheel
                        row: dateChips
                    }
                }
                // The select-all row, or a gap of its height.
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: list.inner
                    height: 40
                    CheckBox {
                        id: selectAll
                        objectName: "selectAll"
                        visible: vm.selectAllShown
                        x: -8
                        anchors.verticalCenter: parent.verticalCenter
                        checked: vm.allSelected
                        text: vm.selectAllLabel
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        onToggled: {
                            vm.toggleAll();
                            checked = Qt.binding(() => vm.allSelected);
                        }
                        // Around the box itself.
                        FocusRing {
                            parent: selectAll.indicator
                            shapeRadius: 4
                            shown: selectAll.visualFocus
                        }
                    }
                }
            }

            delegate: Item {
                id: entry
                required property int index
                required property string syncId
                required property bool selected
                width: list.width
                height: card.height
                MessageTile {
                    id: card
                    objectName: "messageCard" + entry.index
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: list.inner
                    syncId: entry.syncId
                    tab: vm.tab
                    selected: entry.selected
                    onToggle: vm.toggle(entry.syncId)
                    onPost: vm.postOne(entry.syncId)
                    onIgnore: vm.ignoreOne(entry.syncId)
                    onRestore: vm.restoreOne(entry.syncId)
                    onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(entry.index, ListView.Contain)
                    opacity: 0
                    transform: Translate { id: rise; y: 0.04 * card.height }
                    SequentialAnimation {
                        running: true
                        PauseAnimation { duration: 20 * Math.max(0, Math.min(entry.index, 12)) }
                        ParallelAnimation {
                            NumberAnimation { target: card; property: "opacity"; to: 1; duration: 220; easing.type: Easing.OutCubic }
                            NumberAnimation { target: rise; property: "y"; to: 0; duration: 220; easing.type: Easing.OutCubic }
                        }
                    }
                }
            }

            footer: Column {
                width: list.width
                EmptyView {
                    objectName: "emptyView"
                    visible: vm.shownCount === 0
                    width: parent.width
                    icon: "mark_chat_read"
                    title: vm.emptyTitle
                    message: vm.emptyMessage
                }
                // Room for the last card to scroll clear of the bottom bar.
                Item { width: 1; height: bottomBar.visible ? bottomBar.height + 32 : 16 }
            }
        }
    }

    Spinner {
        objectName: "refreshIndicator"
        visible: vm.scanning
        anchors.horizontalCenter: parent.horizontalCenter
        y: 72
        size: 24
        color: Theme.primary
    }

    Glass {
        id: bottomBar
        objectName: "bottomBar"
        visible: vm.barShown
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(page.width - 32, 640)
        height: barRow.implicitHeight + 20
        radius: 28
        // Opaque: the cards scroll under it, and nothing blurs them where the software renderer draws.
        tint: Theme.sheetBackground
        RowLayout {
            id: barRow
            x: 16; y: 10
            width: parent.width - 24
            spacing: 8
            Text {
                objectName: "selectedLabel"
                Layout.fillWidth: true
                text: vm.selectedLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            TextButton {
                objectName: "barIgnore"
                visible: vm.tab === "Pending"
                text: "Ignore"
                leadingIcon: "visibility_off"
                onClicked: vm.ignoreSelected()
            }
            FilledButton {
                objectName: "barPost"
                visible: vm.tab === "Pending"
                text: vm.postLabel
                leadingIcon: "check"
                onClicked: vm.postSelected()
            }
            FilledButton {
                objectName: "barRestore"
                visible: vm.tab === "Ignored"
                text: vm.restoreLabel
                leadingIcon: "restore"
                onClicked: vm.restoreSelected()
            }
        }
    }

    PasteSheet { id: pasteSheet }

    AppDialog {
        id: rangeDialog
        objectName: "rangeDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 12
        DateRangePicker {
            id: rangePicker
            objectName: "rangePicker"
            width: 328
            onPicked: (start, end) => {
                rangeDialog.close();
                vm.pickCustomRange(start, end);
            }
            onDismissed: rangeDialog.close()
        }
    }
}
