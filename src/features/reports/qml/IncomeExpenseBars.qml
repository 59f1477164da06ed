import QtQuick
import Elmaro

// Income against expense per month on the chart kit's bars: green and red side by side, 3 px apart, 12 px
// wide for six months and 7 px for twelve, 4 px top corners; values move linearly over 300 ms.
BarChart {
    id: bars
    property var groupList: [] // [{label, values: [income, expense]}]
    groups: groupList
    colors: [AppColors.brand, AppColors.red]
    leftAxis: 42
    gap: 3
    radius: 4
    duration: 300
}
