import QtQuick
import Elmaro

// Bills and recurring items.
PlaceholderPage {
    title: "Bills & recurring"
}
