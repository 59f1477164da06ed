import QtQuick
import Elmaro

// Events.
PlaceholderPage {
    title: "Events"
}
