import QtQuick
import Elmaro

// The senders and rules page, opened from the inbox's app bar; its lists come later.
PlaceholderPage {
    title: "Senders & rules"
}
