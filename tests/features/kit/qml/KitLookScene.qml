import QtQuick
import Elmaro

// Kit components whose colours and sizes the tests read.
Item {
    id: root
    property bool dark: false
    property var pickedDays: []
    Binding { target: Theme; property: "dark"; value: root.dark }
    Rectangle { id: scenery; width: 100; height: 100; color: "red" }
    Column {
        Glass { objectName: "softwareGlass"; behind: scenery; width: 100; height: 40; blur: 18 }
        AmountText { objectName: "zeroAmount"; amount: 0 }
        AmountText { objectName: "negativeAmount"; amount: -5 }
        AmountText { objectName: "positiveAmount"; amount: 5 }
        BigAmount { objectName: "wholeBig"; amount: 1200; size: 30 }
        ProgressBar { objectName: "overfullBar"; width: 200; height: 8; percent: 150 }
        ProgressBar { objectName: "negativeBar"; width: 200; height: 8; percent: -20 }
        ProgressRing { objectName: "overfullRing"; percent: 250 }
        CategoryAvatar { objectName: "blueAvatar"; emoji: "\u{1F6D2}"; colorHex: "#3B82F6"; size: 50 }
        CategoryAvatar { objectName: "emptyAvatar"; label: "" }
        DatePicker {
            objectName: "datePicker"; width: 300
            date: new Date(2026, 2, 5); today: new Date(2026, 2, 9)
            onPicked: day => root.pickedDays = root.pickedDays.concat([day])
        }
        TimePicker { objectName: "timePicker"; time: "08:30" }
        Rectangle {
            width: 200; height: 60; color: "white"
            Row {
                x: 6; y: 6; spacing: 12
                KitIcon { objectName: "homeByName"; name: "home"; size: 48; color: "black" }
                KitIcon { objectName: "homeByCodepoint"; name: "\ue88a"; size: 48; color: "black" }
                KitIcon { objectName: "homeFilled"; name: "home"; filled: true; size: 48; color: "black" }
            }
        }
    }
}
