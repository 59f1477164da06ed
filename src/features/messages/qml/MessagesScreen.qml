import QtQuick
import Elmaro

// The SMS inbox.
PlaceholderPage {
    title: "SMS inbox"
}
