import QtQuick
import Elmaro

// A page that shows the paste sheet as the SMS inbox does, at once.
Item {
    id: page
    objectName: "pasteHost"
    PasteSheet {
        id: sheet
        Component.onCompleted: sheet.showPasteSheet()
    }
}
