import QtQuick
import Elmaro

// The password change the server may demand.
PlaceholderPage {
    title: "Change password"
}
