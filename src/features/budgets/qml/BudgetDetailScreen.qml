import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elmaro

// One budget's page until its figures and chart are built: the title bar with the edit button over the
// budget's title and period.
Item {
    id: page
    objectName: "budgetDetailScreen"
    property string budgetId
    property bool canGoBack: false
    signal done(var result)

    BudgetDetailViewModel {
        id: vm
        budgetId: page.budgetId
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        CategoryPageBar {
            Layout.fillWidth: true
            title: vm.title
            canGoBack: page.canGoBack
            onBack: page.done(undefined)
            IconButton {
                objectName: "editBudget"
                visible: vm.found
                iconName: "edit"
                text: "Edit budget"
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: vm.edit()
            }
        }
        Text {
            objectName: "budgetPeriod"
            Layout.fillWidth: true
            Layout.margins: 16
            text: vm.periodText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Theme.surfaceVariantInk
        }
        Item { Layout.fillHeight: true }
    }
}
