import QtQuick
import QtQuick.Controls
import Elmaro

// Hours and minutes on two tumblers (24-hour clock); `time` is "HH:mm" and changes as either turns. Each
// tumbler is a Tab stop: the arrows and the mouse wheel turn it a step, a click on a number picks it.
Item {
    id: picker
    property string time: "20:00"
    signal picked(string time)
    implicitWidth: 200
    implicitHeight: 180

    function pad(n) { return (n < 10 ? "0" : "") + n; }
    readonly property int hourIndex: Math.max(0, Math.min(23, parseInt(time.split(":")[0]) || 0))
    readonly property int minuteIndex: Math.max(0, Math.min(59, parseInt(time.split(":")[1]) || 0))
    // Only the user's turns write the time back; a new `time` moves the tumblers through the bindings.
    function commit() {
        const next = pad(hours.currentIndex) + ":" + pad(minutes.currentIndex);
        if (next === time) return;
        time = next;
        picked(next);
    }
    // Writes a time moved from the keyboard, the wheel or a click; the tumblers follow through the bindings.
    function set(hour, minute) {
        const next = pad((hour % 24 + 24) % 24) + ":" + pad((minute % 60 + 60) % 60);
        if (next === time) return;
        time = next;
        picked(next);
    }
    function turn(tumbler, by) {
        if (tumbler === hours) set(hourIndex + by, minuteIndex);
        else set(hourIndex, minuteIndex + by);
    }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width
        height: 44
        radius: 14
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
    }
    Row {
        anchors.centerIn: parent
        Tumbler {
            id: hours
            objectName: "hoursTumbler"
            Accessible.name: "Hours"
            model: 24
            visibleItemCount: 5
            width: picker.width / 2 - 8
            height: picker.height
            delegate: delegateText
            currentIndex: picker.hourIndex
            onMovingChanged: if (!moving) picker.commit()
            activeFocusOnTab: true
            focusPolicy: Qt.StrongFocus
            Keys.onUpPressed: picker.turn(hours, -1)
            Keys.onDownPressed: picker.turn(hours, 1)
            WheelTurn { tumbler: hours }
            FocusRing { shown: hours.visualFocus; shapeRadius: 14 }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            text: ":"
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
        Tumbler {
            id: minutes
            objectName: "minutesTumbler"
            Accessible.name: "Minutes"
            model: 60
            visibleItemCount: 5
            width: picker.width / 2 - 8
            height: picker.height
            delegate: delegateText
            currentIndex: picker.minuteIndex
            onMovingChanged: if (!moving) picker.commit()
            activeFocusOnTab: true
            focusPolicy: Qt.StrongFocus
            Keys.onUpPressed: picker.turn(minutes, -1)
            Keys.onDownPressed: picker.turn(minutes, 1)
            WheelTurn { tumbler: minutes }
            FocusRing { shown: minutes.visualFocus; shapeRadius: 14 }
        }
    }
    // The wheel over a tumbler turns it a step for each notch (a touchpad's small steps add up to one).
    component WheelTurn: MouseArea {
        required property Item tumbler
        property real rest: 0
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            rest += wheel.angleDelta.y;
            while (Math.abs(rest) >= 120) {
                const by = rest > 0 ? -1 : 1;
                rest += by * 120;
                picker.turn(tumbler, by);
            }
        }
    }
    Component {
        id: delegateText
        Text {
            id: number
            required property int index
            text: picker.pad(index)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
            TapHandler {
                onTapped: {
                    const tumbler = number.Tumbler.tumbler;
                    tumbler.forceActiveFocus(Qt.MouseFocusReason);
                    if (tumbler === hours) picker.set(number.index, picker.minuteIndex);
                    else picker.set(picker.hourIndex, number.index);
                }
            }
        }
    }
}
