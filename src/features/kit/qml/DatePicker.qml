import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// A month calendar: the month and year with previous/next buttons, the weekday row and the day grid.
// The chosen day is a filled primary circle, today is ringed; a tap on a day sets `date` and emits picked.
// Days before `firstDate` or after `lastDate` are dimmed and cannot be picked, and the months stop there.
// From the keyboard the grid is one stop: the arrows move a ringed day, Page Up/Down a month (with Shift a
// year), Return or Space picks it; the outer buttons step a year.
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
    // The week's first day (ISO, 1 is Monday): Sunday and Saturday start the rows on their day, any other
    // on Monday, as the account page offers. The calendar takes it from a locale whose week starts so.
    property int firstDayOfWeek: Ui.firstDayOfWeek
    readonly property var weekLocale: Qt.locale(firstDayOfWeek === 7 ? "en_US" : firstDayOfWeek === 6 ? "ar_EG" : "en_GB")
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
    // A year at a time, held within the months that can be shown.
    function stepYear(years) {
        const want = (year + years) * 12 + month;
        const lo = firstDate.getFullYear() * 12 + firstDate.getMonth();
        const hi = lastDate.getFullYear() * 12 + lastDate.getMonth();
        const to = Math.max(lo, Math.min(hi, want));
        year = Math.floor(to / 12);
        month = to % 12;
    }
    // The day the keyboard stands on: kept in the shown month and the pickable days.
    property date cursor: date
    onDateChanged: cursor = date
    function clampDay(d) {
        if (dayKey(d) < dayKey(firstDate)) return new Date(firstDate.getFullYear(), firstDate.getMonth(), firstDate.getDate());
        if (dayKey(d) > dayKey(lastDate)) return new Date(lastDate.getFullYear(), lastDate.getMonth(), lastDate.getDate());
        return d;
    }
    function moveCursor(days, months) {
        let d = new Date(cursor.getFullYear(), cursor.getMonth(), cursor.getDate());
        if (days !== 0) d.setDate(d.getDate() + days);
        if (months !== 0) {
            const first = new Date(d.getFullYear(), d.getMonth() + months, 1);
            const last = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
            d = new Date(first.getFullYear(), first.getMonth(), Math.min(d.getDate(), last));
        }
        d = clampDay(d);
        cursor = d;
        month = d.getMonth();
        year = d.getFullYear();
    }
    function choose(day) {
        if (!inRange(day)) return;
        date = day;
        cursor = day;
        month = day.getMonth();
        year = day.getFullYear();
        picked(day);
    }
    // Showing another month from the buttons brings the keyboard's day along.
    onMonthChanged: if (cursor.getMonth() !== month || cursor.getFullYear() !== year) cursor = clampDay(new Date(year, month, Math.min(cursor.getDate(), new Date(year, month + 1, 0).getDate())))
    onYearChanged: if (cursor.getMonth() !== month || cursor.getFullYear() !== year) cursor = clampDay(new Date(year, month, Math.min(cursor.getDate(), new Date(year, month + 1, 0).getDate())))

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
                objectName: "previousYear"
                iconName: "keyboard_double_arrow_left"; text: "Previous year"
                enabled: picker.canGoBackward
                onClicked: picker.stepYear(-1)
            }
            IconButton {
                objectName: "previousMonth"
                iconName: "chevron_left"; text: "Previous month"
                enabled: picker.canGoBackward
                onClicked: picker.step(-1)
            }
            IconButton {
                objectName: "nextMonth"
                iconName: "chevron_right"; text: "Next month"
                enabled: picker.canGoForward
                onClicked: picker.step(1)
            }
            IconButton {
                objectName: "nextYear"
                iconName: "keyboard_double_arrow_right"; text: "Next year"
                enabled: picker.canGoForward
                onClicked: picker.stepYear(1)
            }
        }
        DayOfWeekRow {
            objectName: "weekDays"
            Layout.fillWidth: true
            locale: picker.weekLocale
            delegate: Text {
                required property int day
                text: Qt.locale("en_GB").dayName(day, Locale.ShortFormat).charAt(0)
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
            locale: picker.weekLocale
            focusPolicy: Qt.TabFocus
            activeFocusOnTab: true
            Accessible.name: "Days of " + Qt.locale("en_GB").standaloneMonthName(picker.month) + " " + picker.year
            Keys.onPressed: (event) => {
                const months = (event.modifiers & Qt.ShiftModifier) ? 12 : 1;
                switch (event.key) {
                case Qt.Key_Left: picker.moveCursor(-1, 0); break;
                case Qt.Key_Right: picker.moveCursor(1, 0); break;
                case Qt.Key_Up: picker.moveCursor(-7, 0); break;
                case Qt.Key_Down: picker.moveCursor(7, 0); break;
                case Qt.Key_PageUp: picker.moveCursor(0, -months); break;
                case Qt.Key_PageDown: picker.moveCursor(0, months); break;
                case Qt.Key_Return: case Qt.Key_Enter: case Qt.Key_Space: picker.choose(picker.cursor); break;
                default: return;
                }
                event.accepted = true;
            }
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
                    objectName: "dayCursor"
                    anchors.centerIn: parent
                    width: 40; height: 40; radius: 20
                    color: "transparent"
                    border.width: Theme.focusRingWidth
                    border.color: Theme.primary
                    visible: grid.activeFocus && picker.sameDay(cell.model.date, picker.cursor)
                }
                Rectangle {
                    objectName: "dayFill"
                    anchors.centerIn: parent
                    width: 36; height: 36; radius: 18
                    color: cell.chosen ? Theme.primaryStrong : "transparent"
                    border.width: !cell.chosen && model.today ? 1 : 0
                    border.color: Theme.primary
                }
                Text {
                    objectName: "dayNumber"
                    anchors.centerIn: parent
                    text: cell.model.day
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: cell.chosen ? Font.DemiBold : Font.Normal
                    color: cell.chosen ? Theme.primaryInk : Theme.surfaceInk
                }
            }
            onClicked: day => picker.choose(day)
        }
    }
}
