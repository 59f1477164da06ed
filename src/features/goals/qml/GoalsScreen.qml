import QtQuick
import Elmaro

// Savings goals.
PlaceholderPage {
    title: "Savings goals"
}
