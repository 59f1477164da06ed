import QtQuick
import QtQuick.Controls
import Elmaro

// One page that the router shows on the root stack, over its own backdrop so that it hides what lies
// below. A pushed route leaves through the router, which keeps its stack of locations in step; a page
// hears whether it was pushed (`canGoBack`) and leaves by done().
AppBackdrop {
    id: frame
    property string routeName
    property string location
    property url source
    property var properties: ({})
    property string transition: "none"
    property bool pushed: false
    readonly property alias page: loader.item

    // The back keys: a page with a way back of its own (the shell's branches, the code page) takes
    // them first.
    function goBack() {
        if (page && typeof page.goBack === "function" && page.goBack()) return true;
        if (!pushed) return false;
        App.router.pop();
        return true;
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        Component.onCompleted: setSource(frame.source, frame.properties)
        onLoaded: if (item.canGoBack !== undefined) item.canGoBack = frame.pushed
    }
    // The stack focuses the frame, which is no focus scope: the keys go on to the page (to the control
    // it last focused, or to its root when that asks for the focus). A pop-up opened while the page came
    // in keeps the keys: its closing hands them back.
    function focusPage() {
        for (let item = Window.activeFocusItem; item; item = item.parent)
            if (item === Overlay.overlay) return;
        loader.forceActiveFocus();
    }
    StackView.onActivating: focusPage()
    StackView.onActivated: focusPage()
    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onDone() { if (frame.pushed) App.router.pop() }
    }
}
