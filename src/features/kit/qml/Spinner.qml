import QtQuick
import Elmaro

// A small turning arc, `size` across with stroke `stroke`, used in busy buttons and the swipe thumb.
Canvas {
    id: spinner
    property real size: 18
    property real stroke: 2
    property color color: "white"
    implicitWidth: size
    implicitHeight: size
    onColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        ctx.strokeStyle = color;
        ctx.lineWidth = stroke;
        ctx.lineCap = "round";
        ctx.beginPath();
        ctx.arc(width / 2, height / 2, (Math.min(width, height) - stroke) / 2, 0, Math.PI * 1.5);
        ctx.stroke();
    }
    RotationAnimator on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: spinner.visible }
}
