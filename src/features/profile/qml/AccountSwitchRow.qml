import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// A row of the Account tab with a switch at its end. The view model holds the value: a change is handed
// on with toggled(on) and the switch shows the view model's value again, whatever that turns out to be.
Item {
    id: row
    property string text
    property string iconName
    property string subtitle: ""
    property bool checked: false
    property alias control: toggle
    signal toggled(bool on)
    implicitHeight: Math.max(subtitle !== "" ? 62 : 52, content.implicitHeight + 16)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 4
        spacing: 14
        Item {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            KitIcon {
                anchors.centerIn: parent
                name: row.iconName
                size: 22
                color: Theme.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: row.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                visible: row.subtitle !== ""
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
        }
        ThemedSwitch {
            id: toggle
            objectName: row.objectName + "Switch"
            checked: row.checked
            Accessible.name: row.text
            onToggled: {
                const on = checked;
                checked = Qt.binding(() => row.checked);
                row.toggled(on);
            }
        }
    }
}
