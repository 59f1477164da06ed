import QtQuick
import Elmaro

// The chart kit in one page, for the screenshot test: a curve with its area over dashed pace and limit
// lines, a stepped line under a dashed curve, grouped bars with one bold label and a touched bar, a donut
// with a selected slice, and a chart with amounts hidden showing its tooltip.
RootHost {
    id: root
    property bool dark: false
    Binding { target: Theme; property: "dark"; value: root.dark }
    Component.onCompleted: Theme.switchDuration = 0
    Rectangle { anchors.fill: parent; color: Theme.canvas }

    readonly property var days: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]
    readonly property var spent: [0, 400, 400, 900, 1500, 1500, 1500, 2300, 2600, 2700, 4200, 4300, 4300, 4300, 5200, 5600, 5600, 6100, 6900, 7000]
    readonly property var average: [100, 350, 700, 1000, 1300, 1800, 2200, 2500, 2900, 3400, 3800, 4000, 4500, 4800, 5200, 5500, 6000, 6300, 6800, 7200]
    readonly property color muted: Theme.surfaceVariantInk
    readonly property color red: AppColors.red
    readonly property color brand: AppColors.brand

    Grid {
        x: 20; y: 20
        columns: 2
        spacing: 20
        SectionCard {
            width: 430
            title: "Curve, area, pace 4/4, limit 6/4"
            LineChart {
                objectName: "galleryCurve"
                width: parent.width; height: 180
                minX: 1; maxX: 20; maxY: 9000; gridStep: 2250
                xLabels: [{ x: 1, text: "1 Mar" }, { x: 6, text: "6 Mar" }, { x: 11, text: "11 Mar" }, { x: 16, text: "16 Mar" }]
                series: [
                    { xs: [1, 20], ys: [0, 8000], style: "line", color: Qt.rgba(root.muted.r, root.muted.g, root.muted.b, 0.5), width: 1.5, dash: [4, 4] },
                    { xs: root.days.slice(0, 14), ys: root.spent.slice(0, 14), style: "curve", color: AppColors.orange, width: 3, fill: true,
                      fillColor: Qt.rgba(0.87, 0.5, 0.05, 0.12), tooltip: true },
                    { xs: [1, 20], ys: [8000, 8000], style: "line", color: Qt.rgba(root.red.r, root.red.g, root.red.b, 0.7), width: 1.5, dash: [6, 4] }
                ]
            }
        }
        SectionCard {
            width: 430
            title: "Steps with fill, average 5/5, grid 4/4"
            LineChart {
                objectName: "gallerySteps"
                width: parent.width; height: 180
                minX: 1; maxX: 20; maxY: 8280; gridStep: 2760; dashedGrid: true
                gridColor: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.5)
                xLabels: [{ x: 1, text: "1" }, { x: 8, text: "8" }, { x: 15, text: "15" }, { x: 20, text: "20" }]
                series: [
                    { xs: root.days, ys: root.average, style: "curve", color: Qt.rgba(root.muted.r, root.muted.g, root.muted.b, 0.6), width: 2, dash: [5, 5] },
                    { xs: root.days.slice(0, 12), ys: root.spent.slice(0, 12), style: "step", color: AppColors.red, width: 2.5, fill: true,
                      fillColor: Qt.rgba(root.red.r, root.red.g, root.red.b, 0.12), tooltip: true }
                ]
            }
        }
        SectionCard {
            width: 430
            title: "Grouped bars, Jul bold, a touched bar"
            BarChart {
                objectName: "galleryBars"
                width: parent.width; height: 190
                maxY: 1.15 * 52000
                gridStep: 1.15 * 52000 / 4
                highlight: 5
                touched: 9
                colors: [AppColors.brand, AppColors.red]
                groups: [
                    { label: "Feb", values: [42000, 30000] }, { label: "Mar", values: [45000, 38000] },
                    { label: "Apr", values: [40000, 41000] }, { label: "May", values: [52000, 20000] },
                    { label: "Jun", values: [39000, 35500] }, { label: "Jul", values: [47000, 12000] }
                ]
            }
        }
        SectionCard {
            width: 430
            title: "Donut, second slice selected"
            DonutChart {
                objectName: "galleryDonut"
                width: parent.width; height: 210
                hole: 62
                gap: 2
                touched: 1
                values: [5200, 3100, 1800, 900, 400]
                colors: [AppColors.orange, AppColors.blue, AppColors.brand, AppColors.amber, AppColors.red]
                titles: ["45%", "27%", "16%", "8%", ""]
                thickness: values.map((v, i) => i === touched ? 40 : 32)
                Column {
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Transport"; color: Theme.surfaceVariantInk; font.pixelSize: 12; font.family: Theme.fontFamily }
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: "KES 3.1K"; color: Theme.surfaceInk; font.pixelSize: 16; font.bold: true; font.family: Theme.fontFamily }
                }
            }
        }
        SectionCard {
            width: 430
            title: "Amounts hidden: no value labels, dotted tooltip"
            LineChart {
                objectName: "galleryHidden"
                width: parent.width; height: 180
                minX: 1; maxX: 20; maxY: 9000; gridStep: 2250
                hidden: true
                touched: 9
                xLabels: [{ x: 1, text: "1 Mar" }, { x: 6, text: "6 Mar" }, { x: 11, text: "11 Mar" }, { x: 16, text: "16 Mar" }]
                series: [
                    { xs: [1, 20], ys: [0, 8000], style: "line", color: Qt.rgba(root.muted.r, root.muted.g, root.muted.b, 0.5), width: 1.5, dash: [4, 4] },
                    { xs: root.days.slice(0, 14), ys: root.spent.slice(0, 14), style: "curve", color: root.brand, width: 3, fill: true,
                      fillColor: Qt.rgba(root.brand.r, root.brand.g, root.brand.b, 0.12), tooltip: true }
                ]
            }
        }
    }
}
