import QtQuick
import QtQuick.Layouts
import Elmaro

// A switch with its title and a muted subtitle, as the SMS pages' forms lay them out.
RowLayout {
    id: row
    property string title
    property string subtitle
    property alias checked: toggle.checked
    property alias toggle: toggle
    property alias toggleName: toggle.objectName
    signal toggled(bool on)
    Layout.fillWidth: true
    spacing: 12
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: row.enabled ? Theme.surfaceInk : Theme.surfaceVariantInk
        }
        Text {
            Layout.fillWidth: true
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.surfaceVariantInk
        }
    }
    ThemedSwitch {
        id: toggle
        Accessible.name: row.title
        onToggled: row.toggled(checked)
    }
}
