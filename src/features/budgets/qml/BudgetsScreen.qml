import QtQuick
import Elmaro

// The budgets page.
PlaceholderPage {
    title: "Budgets"
}
