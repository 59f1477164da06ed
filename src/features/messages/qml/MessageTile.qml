import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One message of the SMS inbox: direction, party, amount and fee, the wallet, other-wallet and category
// chips, the action row of its tab and, on demand, the SMS text. The page decides what a tap, post,
// ignore and restore do; the card saves its own chips and opens the editor.
ItemDelegate {
    id: tile
    property string syncId
    property string tab: "Pending"
    property bool selected: false
    property bool expanded: false
    signal toggle()
    signal post()
    signal ignore()
    signal restore()

    padding: 14
    topInset: 0
    bottomInset: 0
    hoverEnabled: true
    // A Tab stop (a list's row is none by default): Space, Return and Enter select it as a tap does.
    focusPolicy: Qt.StrongFocus
    Accessible.name: vm.title
    Accessible.checkable: vm.selectable
    Accessible.checked: tile.selected

    MessageTileViewModel {
        id: vm
        syncId: tile.syncId
        tab: tile.tab
        onWalletSheetRequested: (otherSide) => {
            walletSheet.otherSide = otherSide;
            walletSheet.rows = vm.walletOptions(otherSide);
            walletSheet.open();
        }
    }

    onClicked: if (vm.selectable) tile.toggle()
    onPressAndHold: vm.edit()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 20
        color: Theme.glass
        border.width: tile.selected ? 2 : 0
        border.color: Theme.primary
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.surfaceInk
            opacity: tile.down ? 0.06 : 0
        }
        FocusRing {
            shown: tile.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                objectName: "checkMark"
                visible: vm.selectable
                Layout.alignment: Qt.AlignVCenter
                width: 22; height: 22; radius: 11
                color: tile.selected ? Theme.primary : "transparent"
                border.width: tile.selected ? 0 : 1.5
                border.color: Theme.outline
                Behavior on color { ColorAnimation { duration: 180 } }
                KitIcon {
                    anchors.centerIn: parent
                    name: "check"
                    size: 16
                    color: "white"
                    opacity: tile.selected ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 180 } }
                }
            }
            Rectangle {
                width: 40; height: 40; radius: 12
                color: Qt.rgba(vm.directionColor.r, vm.directionColor.g, vm.directionColor.b, 0.14)
                KitIcon {
                    anchors.centerIn: parent
                    name: vm.directionIcon
                    size: 22
                    color: vm.directionColor
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "messageTitle"
                    Layout.fillWidth: true
                    text: vm.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                Text {
                    objectName: "messageSubtitle"
                    Layout.fillWidth: true
                    text: vm.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.surfaceVariantInk
                }
            }
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "messageAmount"
                    Layout.alignment: Qt.AlignRight
                    text: vm.amountText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: vm.amountSign > 0 ? AppColors.brand : vm.amountSign < 0 ? AppColors.red : Theme.surfaceInk
                }
                Text {
                    objectName: "messageFee"
                    Layout.alignment: Qt.AlignRight
                    visible: vm.feeText !== ""
                    text: vm.feeText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.surfaceVariantInk
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6
            MessageChip {
                objectName: "walletChip"
                iconName: "account_balance_wallet"
                text: vm.walletLabel
                amber: vm.walletAmber
                enabled: vm.selectable
                onClicked: vm._pickWallet(false)
            }
            MessageChip {
                objectName: "otherWalletChip"
                visible: vm.isTransfer
                iconName: "sync_alt"
                text: vm.otherWalletLabel
                enabled: vm.selectable
                onClicked: vm._pickWallet(true)
            }
            MessageChip {
                objectName: "categoryChip"
                visible: !vm.isTransfer
                iconName: vm.categoryAmber ? "category" : ""
                text: vm.categoryLabel
                amber: vm.categoryAmber
                enabled: vm.selectable
                onClicked: vm._pickCategory()
            }
            MessageChip {
                objectName: "postedChip"
                visible: vm.posted
                iconName: "check_circle"
                iconColor: AppColors.brand
                text: "Posted"
                enabled: false
                opacity: 1
            }
        }
        Text {
            objectName: "messageProblem"
            Layout.fillWidth: true
            visible: vm.problemText !== ""
            text: vm.problemText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: "#DD7F0E"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            TextButton {
                objectName: "messageToggle"
                Layout.leftMargin: -Theme.textButtonInset
                text: "Message"
                rightPadding: Theme.textButtonInset + 24
                onClicked: tile.expanded = !tile.expanded
                KitIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.textButtonInset
                    anchors.verticalCenter: parent.verticalCenter
                    name: "expand_more"
                    size: 20
                    color: Theme.primary
                    rotation: tile.expanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 200 } }
                }
            }
            Item { Layout.fillWidth: true }
            IconButton {
                objectName: "ignoreButton"
                visible: vm.showIgnore
                iconName: "visibility_off"
                text: "Ignore"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: tile.ignore()
            }
            TextButton {
                objectName: "restoreButton"
                visible: vm.showRestore
                text: "Restore"
                onClicked: tile.restore()
            }
            IconButton {
                objectName: "editButton"
                visible: vm.selectable
                iconName: "edit"
                text: "Edit"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.edit()
            }
            FilledButton {
                objectName: "postButton"
                visible: vm.showPost
                enabled: vm.canPost
                implicitHeight: 36
                topPadding: 6
                bottomPadding: 6
                text: vm.postLabel
                onClicked: tile.post()
            }
        }
        Rectangle {
            objectName: "messageBody"
            Layout.fillWidth: true
            Layout.preferredHeight: tile.expanded ? bodyText.implicitHeight + 20 : 0
            visible: Layout.preferredHeight > 0
            clip: true
            radius: 12
            color: Theme.surfaceContainer
            Behavior on Layout.preferredHeight { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            TextEdit {
                id: bodyText
                x: 10; y: 10
                width: parent.width - 20
                text: vm.body
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
                selectionColor: Theme.primary
                selectedTextColor: Theme.primaryInk
            }
        }
    }

    BottomSheet {
        id: walletSheet
        objectName: "walletSheet"
        property bool otherSide: false
        property var rows: []
        focus: true
        onOpened: walletList.forceActiveFocus()
        ListView {
            id: walletList
            width: parent.width
            height: Math.min(contentHeight, tile.Window.height * 0.7)
            clip: true
            keyNavigationEnabled: true
            model: walletSheet.rows
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "walletRow"
                width: walletList.width
                height: 56
                Accessible.name: modelData.name
                onClicked: {
                    walletSheet.close();
                    vm.chooseWallet(walletSheet.otherSide, modelData.syncId);
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: RowLayout {
                    spacing: 12
                    Item {
                        width: 36; height: 36
                        KitIcon {
                            anchors.centerIn: parent
                            visible: row.modelData.syncId === ""
                            name: "close"
                            size: 22
                        }
                        CategoryAvatar {
                            visible: row.modelData.syncId !== ""
                            size: 36
                            emoji: row.modelData.icon
                            colorHex: row.modelData.colorHex
                            label: row.modelData.name
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        color: Theme.surfaceInk
                    }
                    KitIcon {
                        visible: row.modelData.checked
                        name: "check"
                        size: 20
                        color: Theme.primary
                    }
                }
                background: Rectangle {
                    color: row.down || row.hovered ? Qt.rgba(Theme.surfaceInk.r, Theme.surfaceInk.g, Theme.surfaceInk.b, 0.06) : "transparent"
                    FocusRing { shown: row.visualFocus }
                }
            }
        }
    }
}
