import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One debt's page: the paid ring with what remains, the two figure tiles, the fact rows, the payments
// with their bins and, while anything remains, "Collect" or "Repay", which opens the payment sheet. The
// pencil opens the editor. A debt that goes leaves "Debt deleted" under an empty title bar.
Item {
    id: page
    objectName: "debtDetailScreen"
    property string debtId
    property bool canGoBack: false
    property alias vm: vm
    property alias sheet: sheet
    signal done(var result)

    DebtDetailViewModel {
        id: vm
        debtId: page.debtId
        onSheetRequested: sheet.open()
        onSheetCloseRequested: sheet.close()
        onDateRequested: (initial, first, last) => {
            datePicker.firstDate = first;
            datePicker.lastDate = last;
            datePicker.today = vm.todayDate;
            datePicker.date = initial;
            datePicker.month = initial.getMonth();
            datePicker.year = initial.getFullYear();
            dateDialog.open();
        }
    }

    CategoryPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.found ? vm.title : ""
        canGoBack: page.canGoBack
        onBack: page.done(undefined)
        IconButton {
            objectName: "editDebt"
            visible: vm.found
            iconName: "edit"
            text: "Edit debt"
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: vm.edit()
        }
    }

    EmptyView {
        objectName: "debtDeleted"
        visible: !vm.found
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        icon: "handshake"
        title: "Debt deleted"
    }

    FormScroller {
        id: flick
        visible: vm.found
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 96

        ColumnLayout {
            id: content
            width: Math.min(560, flick.width - 32)
            x: (flick.width - width) / 2
            y: 8
            spacing: 14

            ProgressRing {
                objectName: "debtRing"
                Layout.alignment: Qt.AlignHCenter
                size: 150
                stroke: 13
                percent: vm.percent
                color: vm.color
                Column {
                    anchors.centerIn: parent
                    width: 110
                    spacing: 2
                    Text {
                        objectName: "debtRingLabel"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.ringLabel
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.surfaceVariantInk
                    }
                    Text {
                        objectName: "debtRemainingText"
                        width: parent.width
                        height: 30
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: vm.remainingText
                        textFormat: Text.PlainText
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        font.family: Theme.fontFamily
                        font.pixelSize: 22
                        font.bold: true
                        color: vm.color
                    }
                    Text {
                        objectName: "debtPaidPercent"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.paidPercentText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.surfaceVariantInk
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                StatTile {
                    objectName: "amountTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: vm.amountLabel
                    amount: vm.amount
                    currency: vm.currency
                }
                StatTile {
                    objectName: "paidTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: vm.paidLabel
                    amount: vm.paid
                    currency: vm.currency
                    amountColor: vm.color
                }
            }
            GlassCard {
                objectName: "debtFacts"
                visible: vm.facts.length > 0
                Layout.fillWidth: true
                implicitHeight: factColumn.implicitHeight + 16
                Column {
                    id: factColumn
                    x: 16
                    y: 8
                    width: parent.width - 32
                    Repeater {
                        model: vm.facts
                        delegate: RowLayout {
                            required property var modelData
                            required property int index
                            objectName: "debtFact" + index
                            width: factColumn.width
                            height: Math.max(48, texts.implicitHeight + 16)
                            spacing: 14
                            KitIcon {
                                name: modelData.icon
                                size: 22
                                color: Theme.surfaceVariantInk
                            }
                            ColumnLayout {
                                id: texts
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    objectName: "factFirst"
                                    Layout.fillWidth: true
                                    text: modelData.first
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    color: Theme.surfaceInk
                                }
                                Text {
                                    objectName: "factSecond"
                                    visible: modelData.second !== ""
                                    Layout.fillWidth: true
                                    text: modelData.second
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    color: Theme.surfaceVariantInk
                                }
                            }
                        }
                    }
                }
            }
            SectionCard {
                objectName: "debtPayments"
                Layout.fillWidth: true
                title: vm.paymentsTitle
                Column {
                    width: parent.width
                    Text {
                        objectName: "noPayments"
                        visible: vm.payments.length === 0
                        width: parent.width
                        topPadding: 8
                        bottomPadding: 8
                        horizontalAlignment: Text.AlignHCenter
                        text: "None yet."
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.surfaceVariantInk
                    }
                    Repeater {
                        model: vm.payments
                        delegate: RowLayout {
                            required property var modelData
                            required property int index
                            objectName: "debtPayment" + index
                            width: parent.width
                            height: 56
                            spacing: 12
                            KitIcon {
                                name: "check_circle"
                                filled: true
                                size: 22
                                color: vm.color
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData.amountText
                                    textFormat: Text.PlainText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.weight: Font.Bold
                                    color: Theme.surfaceInk
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData.line
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    color: Theme.surfaceVariantInk
                                }
                            }
                            IconButton {
                                objectName: "deletePayment" + index
                                iconName: "delete"
                                iconSize: 20
                                text: "Delete payment"
                                onClicked: vm.deletePayment(index)
                            }
                        }
                    }
                }
            }
        }
    }

    ExtendedFloatingButton {
        objectName: "payDebt"
        visible: vm.canPay
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        iconName: "payments"
        text: vm.payLabel
        onClicked: vm.recordDebtPayment()
    }

    DebtPaymentSheet {
        id: sheet
        vm: vm
    }

    AppDialog {
        id: dateDialog
        objectName: "paymentDateDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 12
        standardButtons: Dialog.Cancel
        DatePicker {
            id: datePicker
            objectName: "paymentDatePicker"
            width: 328
            onPicked: (day) => {
                vm.pickSheetDay(day);
                dateDialog.close();
            }
        }
    }
}
