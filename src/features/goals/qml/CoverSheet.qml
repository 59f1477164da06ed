import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Elmaro

// The cover picker: "Choose photo" (the file dialog, then the shrinking on a worker), "Remove" while a
// cover is set, and the twelve presets three to a row, the current one ticked. It closes with `chosen`;
// dismissing it chooses nothing.
BottomSheet {
    id: sheet
    objectName: "coverSheet"
    property alias vm: vm
    property alias fileDialog: fileDialog
    signal chosen(string value)
    focus: true
    height: Math.min(implicitHeight, parent ? parent.height - 24 : implicitHeight)

    function show(current) {
        vm.current = current;
        open();
    }

    CoverSheetViewModel {
        id: vm
        shown: sheet.opened
        onChosen: (value) => {
            sheet.close();
            sheet.chosen(value);
        }
        onOpenFileRequested: (request, filters) => {
            fileDialog.request = request;
            fileDialog.nameFilters = filters;
            fileDialog.open();
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "coverFileDialog"
        property int request: 0
        fileMode: FileDialog.OpenFile
        // Photos are looked for where the desktop keeps pictures, not in the folder the app was started in.
        currentFolder: StandardPaths.writableLocation(StandardPaths.PicturesLocation)
        onAccepted: vm.finishFileDialog(request, selectedFile)
        onRejected: vm.finishFileDialog(request, "")
    }
    FileDialogLook {
        dialog: fileDialog
        dark: Theme.dark
        ink: Theme.surfaceInk
        accent: Theme.primaryStrong
        panel: Theme.sheetBackground
    }

    Flickable {
        id: flick
        width: sheet.width
        height: Math.min(column.implicitHeight, (sheet.parent ? sheet.parent.height - 24 : 100000) - 26)
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            width: flick.width - 40
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: "Cover image"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                Layout.fillWidth: true
                text: "Pick a photo of what you are saving for, or a ready-made cover."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.surfaceVariantInk
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                FilledButton {
                    objectName: "choosePhoto"
                    Layout.fillWidth: true
                    leadingIcon: "photo_library"
                    text: vm.busy ? "Preparing\u2026" : "Choose photo"
                    enabled: !vm.busy
                    onClicked: vm.choosePhoto()
                }
                OutlinedButton {
                    objectName: "removeCover"
                    visible: vm.removeShown
                    leadingIcon: "hide_image"
                    text: "Remove"
                    onClicked: vm.remove()
                }
            }
            GridLayout {
                id: presetGrid
                // Cells 100 high at most (125 wide), so all twelve show in a wide window; narrower where
                // three of them do not fit.
                readonly property real cellHeight: Math.min(100, (column.width - 20) / 3 / 1.25)
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 20
                columns: 3
                columnSpacing: 10
                rowSpacing: 10
                Repeater {
                    model: vm.presets
                    delegate: AbstractButton {
                        id: cell
                        required property var modelData
                        required property int index
                        objectName: "preset_" + modelData.key
                        Layout.preferredWidth: presetGrid.cellHeight * 1.25
                        Layout.preferredHeight: presetGrid.cellHeight
                        text: modelData.label
                        Accessible.name: modelData.label
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: vm.pickPreset(modelData.key)
                        padding: 0
                        background: FocusRing {
                            shown: cell.visualFocus
                            shapeRadius: 18
                        }
                        contentItem: Item {
                            GoalCover {
                                anchors.fill: parent
                                cover: cell.modelData.value
                                radius: 18
                            }
                            Text {
                                anchors.left: parent.left
                                anchors.bottom: parent.bottom
                                anchors.margins: 10
                                text: cell.modelData.label
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: "white"
                                style: Text.Raised
                                styleColor: Qt.rgba(0, 0, 0, 0.35)
                            }
                            KitIcon {
                                objectName: "presetTick"
                                visible: cell.modelData.ticked
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.margins: 8
                                name: "check_circle"
                                filled: true
                                size: 22
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
}
