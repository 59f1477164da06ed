import QtQuick
import QtQuick.Controls
import Elmaro

// Hours and minutes on two tumblers (24-hour clock); `time` is "HH:mm" and changes as either turns.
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
        }
    }
    Component {
        id: delegateText
        Text {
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
        }
    }
}
