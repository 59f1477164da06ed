import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// "Buy me a coffee": the badge, the message, the PayPal button or panel, the PayPal e-mail to copy, the
// rating and the mail to support. Drawn with the built-in texts until the server's app information comes.
Item {
    id: page
    property bool canGoBack: false
    signal done(var result)

    CoffeeViewModel { id: vm }

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        spacing: 4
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
            text: "Buy me a coffee"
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
        contentHeight: content.implicitHeight + 48

        ColumnLayout {
            id: content
            width: Math.min(480, flick.width - 40)
            x: (flick.width - width) / 2
            y: 16
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 96
                Layout.preferredHeight: 96
                radius: 48
                color: Qt.rgba(AppColors.orange.r, AppColors.orange.g, AppColors.orange.b, 0.16)
                KitIcon {
                    anchors.centerIn: parent
                    name: "local_cafe"
                    filled: true
                    size: 48
                    color: AppColors.orange
                }
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Enjoying Elmaro?"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: Theme.surfaceInk
            }
            Text {
                objectName: "coffeeMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: vm.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.lineHeight(14, 1.4)
                color: Theme.surfaceVariantInk
            }
            FilledButton {
                objectName: "paypalButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                visible: vm.paypalShown
                text: "Support with PayPal"
                leadingIcon: "favorite"
                onClicked: vm.openPaypal()
            }
            Glass {
                objectName: "paypalSoon"
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                visible: !vm.paypalShown
                radius: 18
                // Sized by its line: the line is centred in it, so it cannot size it in turn.
                implicitWidth: soonText.implicitWidth + 32
                implicitHeight: 56
                Text {
                    id: soonText
                    anchors.centerIn: parent
                    text: "PayPal details are coming soon."
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.surfaceVariantInk
                }
            }
            OutlinedButton {
                objectName: "paypalEmail"
                Layout.fillWidth: true
                visible: vm.paypalEmail !== ""
                text: vm.paypalEmail
                leadingIcon: "content_copy"
                onClicked: vm.copyPaypalEmail()
            }
            HairlineDivider {
                Layout.fillWidth: true
                Layout.topMargin: 4
            }
            AccountRow {
                objectName: "coffeeRate"
                Layout.fillWidth: true
                text: "Rate Elmaro on Google Play"
                subtitle: "Free, and it really helps"
                iconName: "star"
                iconColor: AppColors.amber
                onClicked: vm.rate()
            }
            AccountRow {
                objectName: "contactSupport"
                Layout.fillWidth: true
                visible: vm.supportEmail !== ""
                text: "Contact support"
                subtitle: vm.supportEmail
                iconName: "mail"
                onClicked: vm.contactSupport()
            }
        }
    }
}
