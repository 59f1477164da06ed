import QtQuick
import Elmaro

// The paste sheet with an opening slide that lasts an hour, so every step of a test happens while the
// sheet is still rising.
Item {
    id: page
    objectName: "pasteHost"
    PasteSheet {
        id: sheet
        enter: Transition { NumberAnimation { property: "y"; from: page.height; to: page.height - sheet.height; duration: 3600000 } }
        Component.onCompleted: sheet.showPasteSheet()
    }
}
