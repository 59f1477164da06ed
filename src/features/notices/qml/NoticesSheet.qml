import QtQuick
import QtQuick.Controls
import Elmaro

// The notices sheet: "Notifications" and "Mark all as read" over the notices in two sections ("New",
// then "Earlier" or "Still to look at"), or the all-caught-up picture when there are none. It follows the
// notices live while open, at most 80 % of the window high; tapping a notice opens its page.
BottomSheet {
    id: sheet
    objectName: "noticesSheet"
    focus: true
    readonly property real maxHeight: parent ? parent.height * 0.8 : 0
    height: Math.min(implicitHeight, maxHeight)

    // Opened from the keyboard, the focus ring shows from the start; after a click only once a key is used.
    property bool byKeyboard: false
    function showNotices(keyboard) {
        byKeyboard = keyboard === true
        open()
    }

    // The keyboard starts on the first notice, else on the sheet itself (Escape closes it).
    onOpened: {
        const first = list.count > 0 ? list.itemAtIndex(0) : null
        if (first) first.forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.PopupFocusReason)
        else sheetBody.forceActiveFocus()
    }

    NoticesSheetModel {
        id: notices
        onCloseRequested: sheet.close()
    }

    Column {
        id: sheetBody
        width: sheet.width
        bottomPadding: 16
        focus: true

        Item {
            width: parent.width
            height: 48
            Text {
                objectName: "noticesTitle"
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: notices.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            TextButton {
                id: markAll
                objectName: "markAllRead"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: notices.hasUnread
                text: notices.markAllText
                leadingIcon: "done_all"
                onClicked: notices.markAllRead()
                KeyNavigation.tab: list.count > 0 ? list : markAll
            }
        }

        Column {
            objectName: "noticesEmpty"
            visible: notices.empty
            width: parent.width
            topPadding: 24
            bottomPadding: 24
            spacing: 10
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 32
                color: Qt.rgba(AppColors.brand.r, AppColors.brand.g, AppColors.brand.b, 0.15)
                KitIcon {
                    anchors.centerIn: parent
                    name: "check"
                    size: 34
                    color: AppColors.brand
                }
            }
            Text {
                objectName: "noticesEmptyTitle"
                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: notices.emptyTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                objectName: "noticesEmptyText"
                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: notices.emptyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.surfaceVariantInk
            }
        }

        ListView {
            id: list
            objectName: "noticesList"
            visible: !notices.empty
            width: parent.width
            height: Math.min(contentHeight, Math.max(0, sheet.maxHeight - 48 - 16 - 26))
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            Keys.onPressed: (event) => { sheet.byKeyboard = true; event.accepted = false }
            model: notices
            ScrollBar.vertical: ScrollBar {}
            section.property: "section"
            section.delegate: Text {
                objectName: "noticesSection"
                width: ListView.view.width
                leftPadding: 20
                topPadding: 12
                bottomPadding: 6
                text: section.toUpperCase()
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.letterSpacing: 0.8
                color: Theme.surfaceVariantInk
            }
            delegate: AbstractButton {
                id: entry
                objectName: "notice_" + noticeId
                required property int index
                required property string noticeId
                required property string title
                required property string body
                required property string iconName
                required property color tint
                required property bool unread
                width: ListView.view.width
                implicitHeight: Math.max(68, content.implicitHeight + 20)
                focus: true
                focusPolicy: Qt.StrongFocus
                onActiveFocusChanged: if (activeFocus) list.currentIndex = index
                Accessible.name: title
                Accessible.description: body
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: notices.open(index)

                background: Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    radius: Theme.listTileRadius
                    color: entry.unread ? Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.07) : "transparent"
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: Theme.surfaceInk
                        opacity: entry.down ? 0.10 : entry.hovered ? 0.05 : 0
                    }
                    FocusRing {
                        shown: entry.activeFocus && (sheet.byKeyboard || entry.visualFocus)
                        shapeRadius: parent.radius
                    }
                }
                contentItem: Item {
                    Row {
                        id: content
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 20
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            radius: 12
                            color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.15)
                            KitIcon {
                                anchors.centerIn: parent
                                name: entry.iconName
                                size: 22
                                color: entry.tint
                                filled: true
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: content.width - 40 - 24 - 2 * content.spacing - (dot.visible ? dot.width + content.spacing : 0)
                            spacing: 2
                            Text {
                                objectName: "noticeTitle"
                                width: parent.width
                                text: entry.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: entry.unread ? Font.DemiBold : Font.Normal
                                color: Theme.surfaceInk
                            }
                            Text {
                                objectName: "noticeBody"
                                width: parent.width
                                text: entry.body
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                color: Theme.surfaceVariantInk
                            }
                        }
                        Rectangle {
                            id: dot
                            objectName: "noticeDot"
                            visible: entry.unread
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: AppColors.red
                        }
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron_right"
                            size: 24
                            color: Theme.surfaceVariantInk
                        }
                    }
                }
            }
        }
    }
}
