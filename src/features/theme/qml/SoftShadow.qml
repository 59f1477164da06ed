import QtQuick
import Elmaro

// The soft shadow under a rounded rectangle, `source` (a sibling, so its x and y are in the same frame),
// moved by the offsets: the shape with `cornerRadius` corners grown by `spread`, blurred as a drop
// shadow of radius `blur` would be. One small picture painted once, no effect layers.
ShadowPainter {
    property Item source: null
    property real horizontalOffset: 0
    property real verticalOffset: 0
    x: (source ? source.x : 0) + horizontalOffset - reach
    y: (source ? source.y : 0) + verticalOffset - reach
    width: (source ? source.width : 0) + 2 * reach
    height: (source ? source.height : 0) + 2 * reach
}
