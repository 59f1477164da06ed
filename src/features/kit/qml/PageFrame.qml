import QtQuick
import Elmaro
import QtQuick.Controls

// One page pushed by openPage: the page over its own backdrop. A page closes with a result by emitting
// done(result); closing it any other way (popped by the back key) gives no result.
AppBackdrop {
    id: frame
    property int request: 0
    property url source
    property var properties: ({})
    property bool fullscreen: false
    readonly property alias page: loader.item
    signal closedWith(int request, var result)
    property bool finished: false

    function finish(result) {
        if (finished) return;
        finished = true;
        closedWith(request, result);
    }

    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: setSource(frame.source, frame.properties)
    }
    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onDone(result) { frame.finish(result) }
    }
    StackView.onRemoved: finish(undefined)
}
