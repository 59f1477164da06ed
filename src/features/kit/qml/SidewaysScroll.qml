import QtQuick

// Laid over a row that scrolls sideways (a strip of tabs or chips): the mouse wheel turns the row, and
// reveal() scrolls an item of it fully into view. Clicks and hovers pass through to the row. It stands
// on the row itself, still while the row's content moves.
MouseArea {
    id: area
    required property Flickable row
    // Room kept beside an item brought into view.
    property real gap: 12
    parent: row
    anchors.fill: row
    acceptedButtons: Qt.NoButton

    function clamp(x) {
        const least = row.originX - row.leftMargin;
        const most = row.originX + row.contentWidth + row.rightMargin - row.width;
        return Math.max(least, Math.min(x, Math.max(least, most)));
    }
    function reveal(item) {
        if (!item) return;
        const left = item.mapToItem(row.contentItem, 0, 0).x;
        if (left - gap < row.contentX) row.contentX = clamp(left - gap);
        else if (left + item.width + gap > row.contentX + row.width) row.contentX = clamp(left + item.width + gap - row.width);
    }
    onWheel: (wheel) => {
        // A plain wheel turns vertically; a touchpad's sideways stroke is taken as it comes.
        const sideways = Math.abs(wheel.angleDelta.x) > Math.abs(wheel.angleDelta.y);
        const pixels = wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0
                ? (sideways ? wheel.pixelDelta.x : wheel.pixelDelta.y)
                : (sideways ? wheel.angleDelta.x : wheel.angleDelta.y) * 0.75;
        const next = clamp(row.contentX - pixels);
        wheel.accepted = next !== row.contentX;
        row.contentX = next;
    }
}
