import QtQuick
import Elmaro

// The administrator console.
PlaceholderPage {
    title: "Administration"
}
