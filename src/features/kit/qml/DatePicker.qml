import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// A month calendar: the month and year with previous/next buttons, the weekday row and the day grid.
// The chosen day is a filled primary circle, today is ringed; a tap on a day sets `date` and emits picked.
// Days before `firstDate` or after `lastDate` are dimmed and cannot be picked, and the months stop there.
Item {
    id: picker
    property date date: new Date()
    property date today: new Date() // set by the page from its clock
    property int month: date.getMonth()
    property int year: date.getFullYear()
    property date firstDate: new Date(2000, 0, 1)
    property date lastDate: new Date(2100, 0, 1)
    // A range to tint (the date-range picker's); invalid dates for none.
    property date rangeStart: new Date(NaN)
    property date rangeEnd: new Date(NaN)
    signal picked(date date)
    implicitWidth: 328
    implicitHeight: column.implicitHeight

    function sameDay(a, b) {
        return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
    }
    function dayKey(d) { return d.getFullYear() * 10000 + d.getMonth() * 100 + d.getDate() }
    function inRange(d) { return dayKey(d) >= dayKey(firstDate) && dayKey(d) <= dayKey(lastDate) }
    function inPickedRange(d) {
        return !isNaN(rangeStart.getTime()) && !isNaN(rangeEnd.getTime())
               && dayKey(d) >= dayKey(rangeStart) && dayKey(d) <= dayKey(rangeEnd)
    }
    readonly property bool canGoBackward: year * 12 + month > firstDate.getFullYear() * 12 + firstDate.getMonth()
    readonly property bool canGoForward: year * 12 + month < lastDate.getFullYear() * 12 + lastDate.getMonth()
    function step(months) {
        const m = month + months;
        year += Math.floor(m / 12);
        month = ((m % 12) + 12) % 12;
    }

    ColumnLayout {
        id: column
        width: picker.width
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "datePickerTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                text: Qt.locale("en_GB").standaloneMonthName(picker.month) + " " + picker.year
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            IconButton {
                iconName: "chevron_left"; text: "Previous month"
                enabled: picker.canGoBackward
                onClicked: picker.step(-1)
            }
            IconButton {
                iconName: "chevron_right"; text: "Next month"
                enabled: picker.canGoForward
                onClicked: picker.step(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            locale: Qt.locale("en_GB")
            delegate: Text {
                required property string shortName
                text: shortName.charAt(0)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.surfaceVariantInk
            }
        }
        MonthGrid {
            id: grid
            objectName: "datePickerGrid"
            Layout.fillWidth: true
            month: picker.month
            year: picker.year
            locale: Qt.locale("en_GB")
            delegate: Item {
                id: cell
                required property var model
                readonly property bool chosen: picker.inPickedRange(model.date)
                                               || isNaN(picker.rangeStart.getTime()) && picker.sameDay(model.date, picker.date)
                objectName: model.month === picker.month ? "day" + model.day : ""
                implicitWidth: 40
                implicitHeight: 40
                readonly property bool pickable: picker.inRange(model.date)
                opacity: model.month === picker.month && pickable ? 1 : 0.35
                Accessible.role: Accessible.Button
                Accessible.name: model.date.toLocaleDateString(Qt.locale("en_GB"), Locale.LongFormat)
                Accessible.checkable: true
                Accessible.checked: chosen
                Accessible.ignored: !pickable
                Rectangle {
                    anchors.centerIn: parent
                    width: 36; height: 36; radius: 18
                    color: cell.chosen ? Theme.primary : "transparent"
                    border.width: !cell.chosen && model.today ? 1 : 0
                    border.color: Theme.primary
                }
                Text {
                    anchors.centerIn: parent
                    text: cell.model.day
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: cell.chosen ? Font.DemiBold : Font.Normal
                    color: cell.chosen ? Theme.primaryInk : Theme.surfaceInk
                }
            }
            onClicked: day => {
                if (!picker.inRange(day)) return;
                picker.date = day;
                picker.month = day.getMonth();
                picker.year = day.getFullYear();
                picker.picked(day);
            }
        }
    }
}
