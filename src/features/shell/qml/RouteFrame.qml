import QtQuick
import QtQuick.Controls
import Elmaro

// One page that the router shows on the root stack, over its own backdrop so that it hides what lies
// below. A pushed route leaves through the router, which keeps its stack of locations in step.
AppBackdrop {
    id: frame
    property string routeName
    property string location
    property url source
    property var properties: ({})
    property string transition: "none"
    property bool pushed: false
    readonly property alias page: loader.item

    function goBack() {
        if (!pushed) return false;
        App.router.pop();
        return true;
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        Component.onCompleted: setSource(frame.source, frame.properties)
    }
}
