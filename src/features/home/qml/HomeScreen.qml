import QtQuick
import Elmaro

// The home dashboard.
PlaceholderPage {
    title: "Home"
}
