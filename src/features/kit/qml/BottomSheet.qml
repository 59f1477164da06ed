import QtQuick
import QtQuick.Controls
import Elmaro

// The theme's modal bottom sheet: a drag handle over the content, rounded top corners, dimmed backdrop.
// It takes the keyboard while open: Escape closes it and Tab goes round its own controls only.
Popup {
    id: sheet
    default property alias content: holder.data
    parent: Overlay.overlay
    modal: true
    dim: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? parent.width : 0
    x: 0
    y: parent ? parent.height - height : 0
    padding: 0
    implicitHeight: handle.height + 22 + holder.childrenRect.height

    background: Item {
        clip: true
        Rectangle {
            width: parent.width
            height: parent.height + Theme.sheetRadius
            radius: Theme.sheetRadius
            color: Theme.sheetBackground
        }
    }
    // The next control from the focused one that lies inside the sheet, going round; none leaves focus be.
    function moveFocus(forward) {
        const start = sheet.contentItem.Window.activeFocusItem || sheet.contentItem;
        let next = start;
        for (let step = 0; step < 1000; ++step) {
            next = next.nextItemInFocusChain(forward);
            if (!next || next === start) return;
            for (let up = next; up; up = up.parent)
                if (up === sheet.contentItem) {
                    next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                    return;
                }
        }
    }
    contentItem: Item {
        Keys.onTabPressed: sheet.moveFocus(true)
        Keys.onBacktabPressed: sheet.moveFocus(false)
        Rectangle {
            id: handle
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 32
            height: 4
            radius: 2
            color: Theme.surfaceVariantInk
            opacity: 0.4
        }
        Item {
            id: holder
            y: handle.y + handle.height + 12
            width: parent.width
            height: childrenRect.height
        }
    }
    enter: Transition { NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 250; easing.type: Easing.OutCubic } }
}
