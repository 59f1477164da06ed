import QtQuick
import Elmaro

// People and their transactions.
PlaceholderPage {
    title: "People"
}
