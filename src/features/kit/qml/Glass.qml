import QtQuick
import Qt5Compat.GraphicalEffects
import Elmaro

// A frosted panel: what lies behind it (the `behind` item) blurred with sigma `blur` where the OpenGL
// scene graph runs, and a plain tint under the software renderer or without `behind`; then the glass
// fill (or `tint`) and the hairline border, the content inset by `padding`. Set `tappable` for an ink
// splash and the tapped signal.
Item {
    id: glass
    default property alias content: holder.data
    property real radius: 24
    property real padding: 0
    property real blur: 18
    property color tint: "transparent" // transparent: the theme's glass fill
    property Item behind: null
    property bool tappable: false
    signal tapped()

    readonly property bool blurs: behind !== null && blur > 0
                                  && GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: glass.radius
        visible: false
    }
    Item {
        id: frosted
        anchors.fill: parent
        visible: false
        ShaderEffectSource {
            id: backdropCopy
            anchors.fill: parent
            sourceItem: glass.blurs ? glass.behind : null
            live: true
            sourceRect: {
                if (!glass.blurs) return Qt.rect(0, 0, 0, 0);
                void (glass.x + glass.y + glass.width + glass.height);
                const p = glass.mapToItem(glass.behind, 0, 0);
                return Qt.rect(p.x, p.y, glass.width, glass.height);
            }
        }
        FastBlur {
            anchors.fill: parent
            source: backdropCopy
            radius: glass.blur * 2 // FastBlur's radius spans about two standard deviations
        }
    }
    OpacityMask {
        anchors.fill: parent
        visible: glass.blurs
        source: frosted
        maskSource: mask
    }
    Rectangle {
        objectName: "glassFill"
        anchors.fill: parent
        radius: glass.radius
        color: glass.tint.a > 0 ? glass.tint : Theme.glass
        border.width: 1
        border.color: Theme.hairline
    }
    Rectangle {
        id: ink
        anchors.fill: parent
        radius: glass.radius
        color: Theme.surfaceInk
        opacity: tapArea.pressed ? 0.08 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: glass.padding
    }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: glass.tappable
        onClicked: glass.tapped()
    }
}
