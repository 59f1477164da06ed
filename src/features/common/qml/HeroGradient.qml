import QtQuick
import QtQuick.Shapes
import Elmaro

// The hero gradient, forest at the top left to emerald at the bottom right, with optional round corners.
Item {
    id: hero
    property real radius: 0

    Shape {
        anchors.fill: parent
        ShapePath {
            id: outline
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: hero.width; y2: hero.height
                GradientStop { position: 0; color: AppColors.forest }
                GradientStop { position: 1; color: AppColors.emerald }
            }
            readonly property real r: Math.min(hero.radius, hero.width / 2, hero.height / 2)
            startX: outline.r; startY: 0
            PathLine { x: hero.width - outline.r; y: 0 }
            PathArc { x: hero.width; y: outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: hero.width; y: hero.height - outline.r }
            PathArc { x: hero.width - outline.r; y: hero.height; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.r; y: hero.height }
            PathArc { x: 0; y: hero.height - outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 0; y: outline.r }
            PathArc { x: outline.r; y: 0; radiusX: outline.r; radiusY: outline.r }
        }
    }
}
