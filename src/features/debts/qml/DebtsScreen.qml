import QtQuick
import Elmaro

// Debts and loans.
PlaceholderPage {
    title: "Debts & loans"
}
