import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// The tour over the whole window, above the root stack and below the lock: the window dimmed but for a
// rounded hole around the target, a white ring on the target, and the step's card below an upper target
// or above a lower one. It takes every press and the keyboard focus: a press outside the card, Enter or
// the right arrow go on; Escape skips the tour.
FocusScope {
    id: overlay
    objectName: "tourOverlay"
    visible: AppTour.running
    focus: visible
    opacity: 0

    // It fades in and takes the focus whenever it shows, the first time included (when it is made for a
    // tour that has started).
    function appear() {
        opacity = 0;
        fade.restart();
        Qt.callLater(() => next.forceActiveFocus(Qt.TabFocusReason));
    }
    onVisibleChanged: if (visible) appear()
    Component.onCompleted: if (visible) appear()
    NumberAnimation { id: fade; target: overlay; property: "opacity"; from: 0; to: 1; duration: 260 }
    onWidthChanged: AppTour.measure()
    onHeightChanged: AppTour.measure()

    Keys.onEscapePressed: AppTour.skip()
    Keys.onRightPressed: AppTour.next()

    // The dim: four bands around the target's box in whole pixels, and over the box the painter that
    // leaves the rounded hole clear, so the one painted picture is the target's size, not the window's.
    Item {
        id: dim
        objectName: "tourDim"
        anchors.fill: parent
        readonly property color color: Qt.rgba(0, 0, 0, 0.62)
        readonly property rect box: {
            if (!AppTour.hasTarget) return Qt.rect(0, 0, 0, 0);
            const t = AppTour.target;
            const left = Math.floor(t.x), top = Math.floor(t.y);
            return Qt.rect(left, top, Math.ceil(t.x + t.width) - left, Math.ceil(t.y + t.height) - top);
        }
        Rectangle { color: dim.color; width: dim.width; height: dim.box.y }
        Rectangle {
            color: dim.color
            y: dim.box.y + dim.box.height
            width: dim.width
            height: dim.height - y
        }
        Rectangle { color: dim.color; y: dim.box.y; width: dim.box.x; height: dim.box.height }
        Rectangle {
            color: dim.color
            x: dim.box.x + dim.box.width
            y: dim.box.y
            width: dim.width - x
            height: dim.box.height
        }
        HolePainter {
            x: dim.box.x
            y: dim.box.y
            width: dim.box.width
            height: dim.box.height
            color: dim.color
            hasHole: true
            hole: Qt.rect(AppTour.target.x - x, AppTour.target.y - y, AppTour.target.width, AppTour.target.height)
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: AppTour.next()
        onWheel: wheel => wheel.accepted = true
    }
    Rectangle {
        objectName: "tourRing"
        visible: AppTour.hasTarget
        x: AppTour.target.x
        y: AppTour.target.y
        width: AppTour.target.width
        height: AppTour.target.height
        radius: 26
        color: "transparent"
        border.color: "white"
        border.width: 2
    }

    // A glow of about 12 pixels around the card.
    SoftShadow {
        source: card
        cornerRadius: card.radius
        spread: 1.2
        blur: 11
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    Rectangle {
        id: card
        objectName: "tourCard"
        x: 16
        width: overlay.width - 32
        // The target and the sizes are named so the place follows them.
        y: {
            AppTour.target;
            return AppTour.cardY(overlay.height, height);
        }
        height: column.implicitHeight + 40
        radius: 24
        color: Theme.surface
        // Presses on the card outside its buttons do nothing.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 20
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                KitIcon {
                    name: AppTour.icon
                    size: 22
                    color: Theme.primary
                }
                Text {
                    objectName: "tourTitle"
                    Layout.fillWidth: true
                    text: AppTour.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.surfaceInk
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "tourCounter"
                    text: AppTour.counter
                    textFormat: Text.PlainText
                    color: Theme.surfaceVariantInk
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            Text {
                objectName: "tourBody"
                Layout.fillWidth: true
                text: AppTour.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.surfaceVariantInk
                font.family: Theme.fontFamily
                font.pixelSize: 14
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.lineHeight(14, 1.4)
            }
            RowLayout {
                Layout.fillWidth: true
                TextButton {
                    objectName: "tourSkip"
                    text: "Skip tour"
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: AppTour.skip()
                }
                Item { Layout.fillWidth: true }
                FilledButton {
                    id: next
                    objectName: "tourNext"
                    text: AppTour.last ? "Done" : "Next"
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: AppTour.next()
                }
            }
        }
    }
}
