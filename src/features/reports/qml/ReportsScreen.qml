import QtQuick
import Elmaro

// Month and year reports.
PlaceholderPage {
    title: "Reports"
}
