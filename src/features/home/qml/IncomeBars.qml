import QtQuick
import QtQuick.Layouts
import Elmaro

// Income and spending for this month and the last as four labelled bars on one scale.
ColumnLayout {
    id: bars
    objectName: "incomeBars"
    property var rows: []
    spacing: 12
    Repeater {
        model: bars.rows
        ColumnLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.surfaceInk
                }
                Text {
                    objectName: "incomeBarValue"
                    text: modelData.value
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: Theme.surfaceInk
                }
            }
            ProgressBar {
                Layout.fillWidth: true
                implicitHeight: 10
                percent: modelData.percent
                color: modelData.color
            }
        }
    }
}
