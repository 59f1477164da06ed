import QtQuick
import Elmaro

// Slide-to-save: a dark track with a white thumb. Dragging moves the thumb (clamped to the travel);
// releasing beyond 70% of the travel fires, a tap on the thumb fires, and nothing fires while busy.
// On release the thumb springs back to the start. From the keyboard, Enter or Space is the tap.
Rectangle {
    id: control
    property string label: "Save"
    property bool busy: false
    property real offset: 0
    property bool springing: false
    property real pulse: 0
    signal confirm()
    readonly property bool holdsSave: true // the toast stands above it
    readonly property real thumbWidth: Kit.swipeThumbWidth(width)
    readonly property real travel: Kit.swipeTravel(width)
    implicitWidth: 360
    implicitHeight: 58
    height: 58
    radius: 58
    color: AppColors.ink
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: fire()
    Keys.onReturnPressed: fire()
    Keys.onEnterPressed: fire()
    Keys.onSpacePressed: fire()

    FocusRing {
        shown: control.activeFocus
        shapeRadius: control.height / 2
    }

    function fire() {
        if (busy) return;
        confirm(); // the desktop has no haptics to play
    }
    function release() {
        const fires = Kit.swipeFires(width, offset);
        springing = true;
        offset = 0;
        if (fires) fire();
    }

    NumberAnimation on pulse {
        from: 0; to: 1; duration: 1400; loops: Animation.Infinite
        running: control.visible
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: 5
            delegate: KitIcon {
                required property int index
                name: "chevron_right"
                size: 20
                color: "white"
                opacity: Kit.chevronOpacity(index, control.pulse)
            }
        }
    }

    Rectangle {
        id: thumb
        objectName: "swipeThumb"
        x: 4 + control.offset
        y: 4
        width: control.thumbWidth
        height: control.height - 8
        radius: height / 2
        color: "white"
        Behavior on x {
            enabled: control.springing
            NumberAnimation {
                duration: 250
                easing.type: Easing.OutBack
                easing.overshoot: 1.2
                onFinished: control.springing = false
            }
        }
        Text {
            anchors.centerIn: parent
            visible: !control.busy
            text: control.label
            textFormat: Text.PlainText
            font.family: "Outfit"
            font.pixelSize: 15
            font.weight: Font.Medium
            color: AppColors.ink
        }
        Spinner {
            objectName: "swipeSpinner"
            anchors.centerIn: parent
            visible: control.busy
            color: AppColors.ink
        }
        MouseArea {
            id: drag
            anchors.fill: parent
            property real lastX: 0
            property real startX: 0
            property bool moved: false
            preventStealing: true
            onPressed: mouse => {
                lastX = mapToItem(control, mouse.x, 0).x;
                startX = lastX;
                moved = false;
                control.springing = false;
            }
            onPositionChanged: mouse => {
                const nowX = mapToItem(control, mouse.x, 0).x;
                if (Math.abs(nowX - startX) >= Qt.styleHints.startDragDistance) moved = true;
                control.offset = Kit.swipeDragged(control.width, control.offset, nowX - lastX);
                lastX = nowX;
            }
            onReleased: {
                if (moved) control.release();
                else control.fire();
            }
            onCanceled: {
                control.springing = true;
                control.offset = 0;
            }
        }
    }
}
