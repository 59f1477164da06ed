import QtQuick

// The scrolling column of the sign-in and code pages. It keeps the focused control in view as the
// focus moves through the form, and on request an item that must be read (an error message), scrolling
// the least distance. The item stays followed while the layout settles (a card's height animation may
// still move it), until the user scrolls or another item takes its place.
Flickable {
    id: scroller
    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    property Item kept: null
    readonly property Item focused: Window.activeFocusItem
    readonly property int margin: 16

    function show(item) {
        kept = item;
        follow();
    }
    function follow() {
        if (!kept || !kept.visible) return;
        const r = kept.mapToItem(contentItem, 0, 0, kept.width, kept.height);
        const top = r.y - margin;
        const bottom = r.y + r.height + margin;
        const last = Math.max(0, contentHeight - height);
        if (top < contentY || bottom - top > height) contentY = Math.max(0, Math.min(top, last));
        else if (bottom > contentY + height) contentY = Math.min(bottom - height, last);
    }

    onFocusedChanged: {
        for (let p = focused; p; p = p.parent) {
            if (p === contentItem) {
                show(focused);
                return;
            }
        }
    }
    onContentHeightChanged: follow()
    onHeightChanged: follow()
    onMovementStarted: kept = null
}
