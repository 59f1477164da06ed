import QtQuick
import Elmaro

// The Account tab.
PlaceholderPage {
    title: "Account"
}
