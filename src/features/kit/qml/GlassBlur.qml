import QtQuick
import Qt5Compat.GraphicalEffects

// The frosted part of a Glass panel: what lies behind it, blurred and cut to the panel's rounded shape.
Item {
    id: frost
    property Item glass: null

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: frost.glass ? frost.glass.radius : 0
        visible: false
    }
    Item {
        id: frosted
        anchors.fill: parent
        visible: false
        ShaderEffectSource {
            id: backdropCopy
            anchors.fill: parent
            sourceItem: frost.glass ? frost.glass.behind : null
            live: true
            sourceRect: {
                const glass = frost.glass;
                if (!glass || !glass.behind) return Qt.rect(0, 0, 0, 0);
                // Where the panel stands over the item it blurs: either of them moving or resizing (the
                // window narrowed, a rail gone) moves the copy.
                const behind = glass.behind;
                void (glass.x + glass.y + glass.width + glass.height + frost.width + frost.height);
                void (behind.x + behind.y + behind.width + behind.height);
                void (glass.parent ? glass.parent.x + glass.parent.y + glass.parent.width + glass.parent.height : 0);
                const p = glass.mapToItem(glass.behind, 0, 0);
                return Qt.rect(p.x, p.y, glass.width, glass.height);
            }
        }
        FastBlur {
            anchors.fill: parent
            source: backdropCopy
            radius: frost.glass ? frost.glass.blur * 2 : 0 // FastBlur's radius spans about two standard deviations
        }
    }
    OpacityMask {
        anchors.fill: parent
        source: frosted
        maskSource: mask
    }
}
