import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// "Senders & rules": the SMS senders whose money messages are read, each with its switch, the sender
// sheet that adds, changes or deletes one, and the contact rules with their summaries, each opening the
// rule editor. Opened from the inbox's app bar.
Item {
    id: page
    objectName: "smsSetupScreen"
    property bool canGoBack: false
    signal done(var result)

    readonly property alias vm: vm

    SmsSetupViewModel {
        id: vm
        onSenderSheetRequested: senderSheet.open()
        onSenderSheetCloseRequested: senderSheet.close()
    }

    component Muted: Text {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 13
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.lineHeight(13, 1.35)
        color: Theme.surfaceVariantInk
    }
    // One row of the senders card: an icon or badge, the title over a subtitle, and an optional switch.
    component SetupRow: AbstractButton {
        id: row
        property string symbol
        property bool badge: false
        property bool on: true
        property string subtitle
        property alias trailing: trailingHolder.data
        Layout.fillWidth: true
        padding: 12
        Accessible.name: text
        Accessible.description: subtitle
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: Rectangle {
            radius: 16
            color: Theme.surfaceInk
            opacity: row.down ? 0.08 : row.hovered ? 0.04 : 0
            FocusRing {
                shown: row.visualFocus
                shapeRadius: 16
            }
        }
        contentItem: RowLayout {
            spacing: 14
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 20
                readonly property color tone: row.on ? Theme.primary : Theme.outline
                color: row.badge ? Qt.rgba(tone.r, tone.g, tone.b, 0.12) : "transparent"
                KitIcon {
                    anchors.centerIn: parent
                    name: row.symbol
                    size: 22
                    color: row.badge ? parent.tone : Theme.primary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: row.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    color: Theme.surfaceInk
                }
                Text {
                    visible: row.subtitle !== ""
                    Layout.fillWidth: true
                    text: row.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.surfaceVariantInk
                }
            }
            Item {
                id: trailingHolder
                Layout.preferredWidth: childrenRect.width
                Layout.preferredHeight: childrenRect.height
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CategoryPageBar {
            Layout.fillWidth: true
            title: "Senders & rules"
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
        }

        FormScroller {
            id: flick
            objectName: "setupScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The list ends above the "Contact rule" button, which would otherwise stand over the
            // switches at the right end of the rows beneath it.
            Layout.bottomMargin: newRule.height + 24
            contentHeight: content.height + 16

            ColumnLayout {
                id: content
                width: Math.min(640, flick.width - 32)
                x: (flick.width - width) / 2
                spacing: 8

                SectionHeader {
                    Layout.fillWidth: true
                    title: "Senders"
                }
                Muted {
                    text: "Only SMS from senders that are on are read. Add your own (a sacco, another bank): the phone reads every sender whose name contains the text you give. Tap one to change it."
                }
                Glass {
                    objectName: "sendersCard"
                    Layout.fillWidth: true
                    Layout.preferredHeight: senderColumn.implicitHeight + 12
                    radius: Theme.cardRadius
                    blur: 0
                    ColumnLayout {
                        id: senderColumn
                        x: 6
                        y: 6
                        width: parent.width - 12
                        spacing: 0
                        Repeater {
                            model: vm.senders
                            delegate: SetupRow {
                                required property var modelData
                                objectName: "senderRow"
                                text: modelData.title
                                subtitle: modelData.subtitle
                                symbol: "sms"
                                badge: true
                                on: modelData.enabled
                                onClicked: vm.editSender(modelData.syncId)
                                trailing: ThemedSwitch {
                                    objectName: "senderSwitch"
                                    checked: modelData.enabled
                                    Accessible.name: modelData.title
                                    onToggled: vm.setSenderOn(modelData.syncId, checked)
                                }
                            }
                        }
                        HairlineDivider {
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            Layout.bottomMargin: 4
                        }
                        SetupRow {
                            objectName: "addSender"
                            text: "Add a sender"
                            symbol: "add"
                            onClicked: vm.editSender("")
                        }
                        SetupRow {
                            objectName: "checkPhone"
                            text: "Check what this phone can read"
                            subtitle: "Every SMS sender of the last 14 days, its money messages, and whether it is read."
                            symbol: "search"
                            onClicked: vm.checkPhone()
                        }
                        SetupRow {
                            objectName: "catchUp"
                            text: "Re-read the last 90 days"
                            subtitle: "Picks up messages from senders added or switched on later. Messages already here are skipped."
                            symbol: "history"
                            onClicked: vm.catchUpAll()
                        }
                    }
                }

                SectionHeader {
                    Layout.fillWidth: true
                    title: "Contact rules"
                }
                Muted {
                    text: "A rule files a message when everything it sets matches: a contact it mentions, an amount range, a time of day. E.g. 50\u2013100 between 06:00 and 09:30 \u2192 Transport."
                }
                Repeater {
                    model: vm.rules
                    delegate: Item {
                        id: ruleRow
                        required property var modelData
                        objectName: "ruleRow"
                        Layout.fillWidth: true
                        implicitHeight: tile.implicitHeight
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title
                        Accessible.description: modelData.subtitle
                        Keys.onReturnPressed: vm.openRule(modelData.syncId)
                        Keys.onEnterPressed: vm.openRule(modelData.syncId)
                        MoneyTile {
                            id: tile
                            width: parent.width
                            title: ruleRow.modelData.title
                            subtitle: ruleRow.modelData.subtitle
                            avatar.size: 44
                            avatar.emoji: ruleRow.modelData.emoji
                            onTapped: vm.openRule(ruleRow.modelData.syncId)
                        }
                        FocusRing {
                            anchors.fill: parent
                            anchors.bottomMargin: 8
                            shown: ruleRow.activeFocus
                            shapeRadius: Theme.cardRadius
                        }
                    }
                }
                EmptyView {
                    objectName: "noRules"
                    visible: vm.rules.length === 0
                    Layout.fillWidth: true
                    icon: "rule"
                    title: "No rules yet"
                }
            }
        }
    }

    ExtendedFloatingButton {
        id: newRule
        objectName: "newRule"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        text: "Contact rule"
        onClicked: vm.newRule()
    }

    SenderSheet {
        id: senderSheet
        vm: vm
    }
}
