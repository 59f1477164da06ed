import QtQuick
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

    // The blur and its effects are only made where they show; they live in a file of their own so a
    // window without a blurring panel never loads the effects module.
    Loader {
        anchors.fill: parent
        active: glass.blurs
        source: "GlassBlur.qml"
        onLoaded: item.glass = glass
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
