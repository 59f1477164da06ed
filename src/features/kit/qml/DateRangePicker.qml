import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// A date-range picker on the month calendar: the first tap picks the start, the second the end (a day
// before the start starts again); the chosen range heads the picker. "Save" emits picked(start, end),
// "Cancel" emits dismissed(). Set `firstDate`, `lastDate` and the initial `start` and `end` (invalid
// dates for none) before showing it.
Item {
    id: range
    property date firstDate: new Date(2000, 0, 1)
    property date lastDate: new Date(2100, 0, 1)
    property date today: new Date()
    property date start: new Date(NaN)
    property date end: new Date(NaN)
    readonly property bool hasStart: !isNaN(start.getTime())
    readonly property bool hasEnd: !isNaN(end.getTime())
    signal picked(date start, date end)
    signal dismissed()
    implicitWidth: 328
    implicitHeight: column.implicitHeight

    function dayText(d) { return d.toLocaleDateString(Qt.locale("en_GB"), "d MMM yyyy") }
    // Shows the month of the start, or of the last selectable day without one.
    function reset() {
        const shown = hasStart ? start : lastDate;
        calendar.date = shown;
        calendar.month = shown.getMonth();
        calendar.year = shown.getFullYear();
    }

    ColumnLayout {
        id: column
        width: range.width
        spacing: 8
        Text {
            objectName: "rangeTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            text: !range.hasStart ? "Pick the first day"
                  : range.hasEnd ? range.dayText(range.start) + " \u2013 " + range.dayText(range.end)
                  : range.dayText(range.start) + " \u2013 \u2026"
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
            elide: Text.ElideRight
        }
        DatePicker {
            id: calendar
            objectName: "rangeCalendar"
            Layout.fillWidth: true
            firstDate: range.firstDate
            lastDate: range.lastDate
            today: range.today
            rangeStart: range.start
            rangeEnd: range.hasEnd ? range.end : range.start
            onPicked: (day) => {
                if (!range.hasStart || range.hasEnd || day < range.start) {
                    range.start = day;
                    range.end = new Date(NaN);
                } else {
                    range.end = day;
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "rangeCancel"
                text: "Cancel"
                onClicked: range.dismissed()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            FilledButton {
                objectName: "rangeSave"
                text: "Save"
                enabled: range.hasStart
                onClicked: range.picked(range.start, range.hasEnd ? range.end : range.start)
                Keys.onReturnPressed: if (enabled) clicked()
                Keys.onEnterPressed: if (enabled) clicked()
            }
        }
    }
}
