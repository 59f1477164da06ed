import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Elmaro

// "Import & export": the counts of each kind with the ticks of the backup, the sync line, the three
// actions and the footnote. While an action runs the body ignores input and a bar shows its progress
// with "Cancel". The view model asks for the file dialogs; this page shows them and answers.
Item {
    id: page
    objectName: "dataScreen"
    property bool canGoBack: false
    signal done(var result)

    DataViewModel {
        id: vm
        objectName: "dataViewModel"
        onOpenFileRequested: (request, folder, filters) => {
            fileDialog.request = request;
            fileDialog.fileMode = FileDialog.OpenFile;
            fileDialog.acceptLabel = "Open";
            fileDialog.nameFilters = filters;
            fileDialog.currentFolder = folder;
            dialogLook.proposedName = "";
            fileDialog.open();
        }
        onSaveFileRequested: (request, folder, proposedFile, filters) => {
            fileDialog.request = request;
            fileDialog.fileMode = FileDialog.SaveFile;
            fileDialog.acceptLabel = "Save";
            fileDialog.nameFilters = filters;
            fileDialog.currentFolder = folder;
            // The look writes the name into the dialog's name field and keeps it there across folders.
            dialogLook.proposedName = decodeURIComponent(proposedFile.toString().split("/").pop());
            fileDialog.selectedFile = proposedFile;
            fileDialog.open();
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "dataFileDialog"
        property int request: 0
        onAccepted: vm.finishFileDialog(request, selectedFile)
        onRejected: vm.finishFileDialog(request, "")
    }
    FileDialogLook {
        id: dialogLook
        dialog: fileDialog
        dark: Theme.dark
        ink: Theme.surfaceInk
        accent: Theme.primaryStrong
        panel: Theme.sheetBackground
    }

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 4
        height: 56
        IconButton {
            objectName: "pageBack"
            visible: page.canGoBack
            iconName: "arrow_back"
            text: "Back"
            onClicked: page.done(undefined)
        }
        Text {
            objectName: "pageTitle"
            Layout.fillWidth: true
            Layout.leftMargin: page.canGoBack ? 4 : 16
            text: "Import & export"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleBarTextSize
            font.weight: Font.DemiBold
            color: Theme.surfaceInk
        }
    }

    FormScroller {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 40

        ColumnLayout {
            id: content
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 12

            RowLayout {
                objectName: "dataBusy"
                visible: vm.busy
                Layout.fillWidth: true
                spacing: 8
                LinearProgress {
                    objectName: "dataProgress"
                    Layout.fillWidth: true
                    value: vm.progress
                }
                TextButton {
                    objectName: "dataCancel"
                    visible: vm.cancellable
                    text: "Cancel"
                    onClicked: vm.cancel()
                }
            }

            Rectangle {
                objectName: "dataMessage"
                visible: vm.message !== ""
                Layout.fillWidth: true
                implicitHeight: messageText.implicitHeight + 24
                radius: 14
                color: vm.messageFailed ? Qt.rgba(0xEF / 255, 0x6F / 255, 0x6C / 255, 0.12)
                                        : Qt.rgba(0x16 / 255, 0xC1 / 255, 0x72 / 255, 0.12)
                Text {
                    id: messageText
                    objectName: "dataMessageText"
                    x: 14
                    y: 12
                    width: parent.width - 28
                    text: vm.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.surfaceInk
                }
            }

            SectionCard {
                objectName: "dataOnDevice"
                Layout.fillWidth: true
                title: "On this device"
                enabled: !vm.busy
                ColumnLayout {
                    width: parent.width
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: "Ticked collections go into the backup."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.surfaceVariantInk
                        }
                        TextButton {
                            objectName: "dataSelectAll"
                            text: vm.selectLabel
                            onClicked: vm.toggleAll()
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: vm.chips
                            delegate: DataKindChip {
                                required property var modelData
                                objectName: "dataChip_" + modelData.kind
                                text: modelData.label
                                checked: modelData.selected
                                onToggled: vm.toggle(modelData.kind)
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        KitIcon {
                            name: vm.synced ? "cloud_done" : "cloud_upload"
                            size: 18
                            color: Theme.surfaceVariantInk
                        }
                        Text {
                            objectName: "dataStatus"
                            Layout.fillWidth: true
                            text: vm.statusText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.surfaceVariantInk
                        }
                    }
                }
            }

            GlassCard {
                Layout.fillWidth: true
                implicitHeight: actions.implicitHeight + 12
                enabled: !vm.busy
                ColumnLayout {
                    id: actions
                    x: 6
                    y: 6
                    width: parent.width - 12
                    spacing: 0
                    DataActionRow {
                        objectName: "dataExportJson"
                        Layout.fillWidth: true
                        iconName: "backup"
                        text: "Export backup (JSON)"
                        subtitle: "The selected collections, restorable here, on the web or on the desktop"
                        enabled: vm.anySelected
                        onClicked: vm.exportJson()
                    }
                    DataActionRow {
                        objectName: "dataExportCsv"
                        Layout.fillWidth: true
                        iconName: "table_view"
                        text: "Export transactions (CSV)"
                        subtitle: "Opens in Excel or Google Sheets"
                        onClicked: vm.exportCsv()
                    }
                    DataActionRow {
                        objectName: "dataImport"
                        Layout.fillWidth: true
                        iconName: "upload_file"
                        text: "Import a file"
                        subtitle: "An Elmaro backup (.json) or a transactions CSV"
                        onClicked: vm.importFile()
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                text: "Your Excel workbook (Quillbook) can be converted on the web portal under Data → Import; it then syncs here."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.surfaceVariantInk
            }
        }
    }
}
