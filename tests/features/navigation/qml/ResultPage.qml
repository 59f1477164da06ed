import QtQuick

// A page for the page-helper tests: shows its label and closes with the result it is given.
Item {
    id: page
    objectName: "resultPage"
    property string label: ""
    signal done(var result)
    function finish(result) { done(result) }

    Text {
        text: page.label
        textFormat: Text.PlainText
    }
}
