import QtQuick
import Elmaro

// A ring over surface-container-high with an arc from 12 o'clock clockwise over percent / 100 of the
// circle, easing over 900 ms from 0 when shown; the content lies over the ring.
Item {
    id: ring
    property real percent: 0
    property real size: 64
    property real stroke: 8
    property color color: Theme.primary
    default property alias content: holder.data
    property real value: 0
    readonly property real target: Math.max(0, Math.min(100, percent))
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Component.onCompleted: value = Qt.binding(() => ring.target)
    Behavior on value { NumberAnimation { duration: 900; easing.type: Easing.OutCubic } }

    Canvas {
        id: canvas
        anchors.fill: parent
        property real value: ring.value
        property color track: Theme.surfaceContainerHigh
        property color tone: ring.color
        onValueChanged: requestPaint()
        onTrackChanged: requestPaint()
        onToneChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const r = (Math.min(width, height) - ring.stroke) / 2;
            ctx.lineWidth = ring.stroke;
            ctx.strokeStyle = track;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI);
            ctx.stroke();
            const f = Math.max(0, Math.min(1, value / 100));
            if (f <= 0) return;
            ctx.strokeStyle = tone;
            ctx.lineCap = "round";
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * f);
            ctx.stroke();
        }
    }
    // The content centres itself (anchors.centerIn: parent) in the ring.
    Item {
        id: holder
        anchors.fill: parent
    }
}
