import QtQuick
import Elmaro
import QtQuick.Controls
import QtQuick.Controls.Material

// The root of the window: the backdrop, the root page stack, the toast and the confirm dialog, serving
// the page helpers of Ui.pages. Pages pushed here cover everything below them, the tab shell included.
Item {
    id: host
    property alias stack: stack
    property alias initialItem: stack.initialItem
    readonly property alias toast: toast
    readonly property alias confirmDialog: confirmDialog

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: "transparent"
    Material.foreground: Theme.surfaceInk

    AppBackdrop {
        anchors.fill: parent
    }

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent

        // A forward fade: the new page fades and drifts in from the right, the old one fades out.
        pushEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
                NumberAnimation { property: "x"; from: 48; to: 0; duration: 300; easing.type: Easing.OutCubic }
            }
        }
        pushExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300; easing.type: Easing.OutCubic }
        }
        popEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
        }
        popExit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300; easing.type: Easing.OutCubic }
                NumberAnimation { property: "x"; from: 0; to: 48; duration: 300; easing.type: Easing.OutCubic }
            }
        }

        Keys.onBackPressed: event => { event.accepted = host.back() }
    }

    // Pops the top pushed page; false when only the first page is left.
    function back() {
        if (stack.depth <= 1) return false;
        stack.pop();
        return true;
    }

    Component {
        id: frameComponent
        PageFrame {
            id: frame
            onClosedWith: (request, result) => {
                // Still on the stack: the page closed itself, so it leaves with whatever lies above it.
                if (frame.StackView.index >= 0) {
                    if (stack.currentItem !== frame) stack.pop(frame);
                    if (stack.depth > 1) stack.pop();
                    else stack.clear(StackView.PopTransition);
                }
                Ui.pages.finishPage(request, result);
            }
        }
    }

    Connections {
        target: Ui.pages
        function onPageRequested(request, page, properties, fullscreen) {
            stack.push(frameComponent, { request: request, source: page, properties: properties,
                                         fullscreen: fullscreen });
        }
        function onToastRequested(text) { toast.show(text) }
        function onConfirmRequested(request, title, message, action, destructive) {
            confirmDialog.ask(request, title, message, action, destructive);
        }
    }

    Toast {
        id: toast
        objectName: "toast"
        z: 10
    }

    ConfirmDialog {
        id: confirmDialog
        objectName: "confirmDialog"
        parent: Overlay.overlay
        onFinished: (request, yes) => Ui.pages.finishConfirm(request, yes)
    }
}
