import QtQuick
import Elmaro

// The message editor, opened from a card with the message's syncId; its form comes later.
PlaceholderPage {
    property string syncId
    title: "Check this message"
}
