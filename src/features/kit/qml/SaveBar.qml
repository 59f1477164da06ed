import QtQuick
import QtQuick.Layouts
import Elmaro

// The bottom bar of editors: a blurred strip with an optional secondary (outlined) button and the filled
// save button 50 high; while busy the save button is disabled and shows a white spinner, except behind a
// question waiting for its answer (a delete's confirmation), where nothing is being done yet.
Glass {
    id: bar
    property string label: "Save"
    property bool busy: false
    property string secondaryLabel // empty: no secondary button
    property real safeLeft: 0
    property real safeRight: 0
    property real safeBottom: 0
    signal save()
    readonly property bool holdsSave: true // the toast stands above it
    readonly property bool working: busy && !Ui.pages.asking
    signal secondary()
    radius: 0
    blur: 16
    implicitHeight: 10 + 50 + Math.max(14, safeBottom)

    RowLayout {
        x: Math.max(16, bar.safeLeft)
        y: 10
        width: bar.width - x - Math.max(16, bar.safeRight)
        height: 50
        spacing: 10
        OutlinedButton {
            objectName: "saveBarSecondary"
            visible: bar.secondaryLabel !== ""
            text: bar.secondaryLabel
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            onClicked: bar.secondary()
        }
        FilledButton {
            id: saveButton
            objectName: "saveBarButton"
            text: bar.working ? "" : bar.label
            enabled: !bar.busy
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            onClicked: bar.save()
            Spinner {
                objectName: "saveBarSpinner"
                anchors.centerIn: parent
                visible: bar.working
                color: "white"
            }
        }
    }
}
