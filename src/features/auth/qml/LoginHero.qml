import QtQuick
import QtQuick.Layouts
import Elmaro

// The brand card above the sign-in form: the wordmark, the headline of the mode, the promise line and
// four feature tiles.
Item {
    id: hero
    property bool signUp: false
    implicitHeight: column.implicitHeight + 48

    SoftShadow {
        source: gradient
        verticalOffset: 14
        cornerRadius: gradient.radius
        blur: 30
        color: Qt.rgba(AppColors.forest.r, AppColors.forest.g, AppColors.forest.b, 0.25)
    }
    HeroGradient {
        id: gradient
        anchors.fill: parent
        radius: 28
    }
    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14
        Wordmark {
            size: 44
            light: true
        }
        Text {
            objectName: "heroHeadline"
            Layout.fillWidth: true
            text: hero.signUp ? "Take charge of your money." : "Know where every shilling goes."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.weight: Font.DemiBold
            font.letterSpacing: -0.4
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.lineHeight(24, 1.2)
        }
        Text {
            Layout.fillWidth: true
            text: "Income, spending, budgets, bills, debts and goals - even offline."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.75)
            font.family: Theme.fontFamily
            font.pixelSize: 14 // 13.5: Qt pixel sizes are whole
        }
        Grid {
            id: tiles
            Layout.fillWidth: true
            columns: 2
            spacing: 8
            readonly property real tileWidth: (width - spacing) / 2
            Repeater {
                model: [
                    { icon: "receipt_long", title: "Every shilling", subtitle: "Cash, M-Pesa, bank" },
                    { icon: "pie_chart", title: "Budgets", subtitle: "Limits per category" },
                    { icon: "sms", title: "SMS inbox", subtitle: "Messages become records" },
                    { icon: "bar_chart", title: "Reports", subtitle: "Where it all went" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    width: tiles.tileWidth
                    height: tiles.tileWidth / 2.6
                    radius: 18
                    color: Qt.rgba(1, 1, 1, 0.10)
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 10
                        spacing: 8
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.icon
                            size: 20
                            color: AppColors.amber
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 36
                            Text {
                                width: parent.width
                                text: modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: "white"
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                            Text {
                                width: parent.width
                                text: modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Qt.rgba(1, 1, 1, 0.65)
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }
                    }
                }
            }
        }
    }
}
