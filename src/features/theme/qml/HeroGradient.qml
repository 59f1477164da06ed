import QtQuick
import QtQuick.Shapes
import Elmaro

// The hero gradient, forest at the top left to emerald at the bottom right, with optional round corners.
Item {
    id: hero
    property real radius: 0
    readonly property real r: Math.min(radius, width / 2, height / 2)

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: hero.width; y2: hero.height
                GradientStop { position: 0; color: AppColors.forest }
                GradientStop { position: 1; color: AppColors.emerald }
            }
            startX: hero.r; startY: 0
            PathLine { x: hero.width - hero.r; y: 0 }
            PathArc { x: hero.width; y: hero.r; radiusX: hero.r; radiusY: hero.r }
            PathLine { x: hero.width; y: hero.height - hero.r }
            PathArc { x: hero.width - hero.r; y: hero.height; radiusX: hero.r; radiusY: hero.r }
            PathLine { x: hero.r; y: hero.height }
            PathArc { x: 0; y: hero.height - hero.r; radiusX: hero.r; radiusY: hero.r }
            PathLine { x: 0; y: hero.r }
            PathArc { x: hero.r; y: 0; radiusX: hero.r; radiusY: hero.r }
        }
    }
}
