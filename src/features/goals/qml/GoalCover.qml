import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Elmaro

// A goal's cover: the photo (decoded off the interface thread by the cover provider; the previous picture
// stays until the new one is ready), or the gradient of the preset or of the goal's colour with two rings
// and the tilted emoji. With content on top, a scrim darkens the bottom. Rounded corners where the
// OpenGL scene graph runs; the software renderer clips to the rectangle.
Item {
    id: root
    property string cover
    property string colorHex
    property string icon
    property real radius: 20
    default property alias content: holder.data
    readonly property bool hasContent: holder.children.length > 0
    // The photo failed to decode as a cover value: the generated cover shows instead.
    readonly property bool photoFailed: front.failed
    implicitHeight: 128

    readonly property bool rounds: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    clip: !rounds
    layer.enabled: rounds
    layer.effect: Effects.OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
        }
    }

    GoalCoverLook {
        id: look
        cover: root.cover
        color: root.colorHex
        icon: root.icon
    }

    // The generated cover: without a photo, or when the photo value does not decode.
    Item {
        id: generated
        objectName: "generatedCover"
        anchors.fill: parent
        visible: !look.photo || front.failed
        readonly property real h: root.height
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: root.width; y2: root.height
                    GradientStop { position: 0; color: look.startColor }
                    GradientStop { position: look.preset ? 1 : 0.5; color: look.midColor }
                    GradientStop { position: 1; color: look.endColor }
                }
                startX: 0; startY: 0
                PathLine { x: root.width; y: 0 }
                PathLine { x: root.width; y: root.height }
                PathLine { x: 0; y: root.height }
                PathLine { x: 0; y: 0 }
            }
        }
        Rectangle {
            width: 0.9 * generated.h
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 0.12 * width
            border.color: Qt.rgba(1, 1, 1, 0.18)
            x: root.width + 0.25 * generated.h - width
            y: -0.35 * generated.h
        }
        Rectangle {
            width: 0.8 * generated.h
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 0.12 * width
            border.color: Qt.rgba(1, 1, 1, 0.12)
            x: -0.3 * generated.h
            y: root.height + 0.5 * generated.h - height
        }
        Text {
            objectName: "coverEmoji"
            text: look.emoji
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Math.max(1, 0.48 * generated.h)
            rotation: -0.18 * 180 / Math.PI
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 0.12 * generated.h
            anchors.bottomMargin: 0.08 * generated.h
        }
    }

    // Two images: the one shown keeps its picture while the other loads the new source.
    Item {
        id: photos
        anchors.fill: parent
        visible: look.photo
        property int showing: 0
        readonly property url wanted: look.source
        onWantedChanged: {
            const back = showing === 0 ? imageB : imageA;
            back.source = wanted;
        }
        Component.onCompleted: imageA.source = wanted
        Image {
            id: imageA
            anchors.fill: parent
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(Math.max(1, root.width), Math.max(1, root.height))
            visible: photos.showing === 0
            onStatusChanged: if (status === Image.Ready || status === Image.Error) photos.showing = 0
        }
        Image {
            id: imageB
            anchors.fill: parent
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectCrop
            sourceSize: imageA.sourceSize
            visible: photos.showing === 1
            onStatusChanged: if (status === Image.Ready || status === Image.Error) photos.showing = 1
        }
    }
    QtObject {
        id: front
        readonly property Image image: photos.showing === 0 ? imageA : imageB
        readonly property bool failed: look.photo && image.status === Image.Error
    }

    Rectangle {
        anchors.fill: parent
        visible: root.hasContent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 140 / 255) }
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
