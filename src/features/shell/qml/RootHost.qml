import QtQuick
import Elmaro
import QtQuick.Controls
import QtQuick.Controls.Material

// The root of the window: the backdrop, the root page stack, the toast, the snack bar and the dialogs, serving the page
// helpers of Ui.pages (closing back to the first page among them). Pages pushed here cover everything
// below them, the tab shell included.
// Escape, Alt+Left, the back key and the mouse's back button go back; an open dialog or sheet takes
// Escape first (a modal popup blocks the window's shortcuts), so it closes and the page stays.
Item {
    id: host
    property alias stack: stack
    property alias initialItem: stack.initialItem
    readonly property alias toast: toast
    readonly property alias snackBar: snackBar
    // The two dialogs are made the first time one is asked for (most starts never ask), then kept.
    property QtObject confirmDialog: null
    property QtObject promptDialog: null

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primaryStrong
    Material.background: "transparent"
    Material.foreground: Theme.surfaceInk

    AppBackdrop {
        anchors.fill: parent
    }

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent

        // How the next push, pop or replace animates: "page" (the pages opened from screens: a fade with
        // a drift from the right), "fade" (450 ms in, 300 ms out), "modal" (a fade with a rise from 12%
        // of the height, 380 ms in, 280 ms out) or "none".
        property string kind: "page"
        readonly property int inMs: kind === "none" ? 0 : kind === "modal" ? 380 : kind === "fade" ? 450 : 300
        readonly property int outMs: kind === "none" ? 0 : kind === "modal" ? 280 : 300
        readonly property real driftX: kind === "page" ? 48 : 0
        readonly property real riseY: kind === "modal" ? 0.12 * height : 0
        readonly property int inCurve: kind === "fade" ? Easing.OutQuad : Easing.OutCubic
        readonly property int outCurve: kind === "modal" ? Easing.InCubic : kind === "fade" ? Easing.OutQuad : Easing.OutCubic

        pushEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: stack.inMs; easing.type: stack.inCurve }
                NumberAnimation { property: "x"; from: stack.driftX; to: 0; duration: stack.inMs; easing.type: stack.inCurve }
                NumberAnimation { property: "y"; from: stack.riseY; to: 0; duration: stack.inMs; easing.type: stack.inCurve }
            }
        }
        pushExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: stack.kind === "page" ? 0 : 1; duration: stack.inMs }
        }
        popEnter: Transition {
            NumberAnimation { property: "opacity"; from: stack.kind === "page" ? 0 : 1; to: 1; duration: stack.outMs }
        }
        popExit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: stack.outMs; easing.type: stack.outCurve }
                NumberAnimation { property: "x"; from: 0; to: stack.driftX; duration: stack.outMs; easing.type: stack.outCurve }
                NumberAnimation { property: "y"; from: 0; to: stack.riseY; duration: stack.outMs; easing.type: stack.outCurve }
            }
        }
        replaceEnter: pushEnter
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: stack.inMs }
        }
    }

    // Pops the top pushed page; false when there is nothing to go back to. A page that belongs to
    // someone else's stack (a route) leaves through its own goBack(), and so does the first page when it
    // has a stack of its own (the tab shell's branches).
    function back() {
        const top = stack.currentItem;
        if (top && typeof top.goBack === "function") return top.goBack();
        if (stack.depth <= 1) return false;
        stack.kind = "page";
        stack.pop();
        return true;
    }

    Shortcut {
        sequences: ["Esc", "Alt+Left", "Back"]
        enabled: host.enabled
        onActivated: host.back()
    }

    Component {
        id: frameComponent
        PageFrame {
            id: frame
            // Whatever opened it lies below: there is always a way back.
            onPageChanged: if (page && page.canGoBack !== undefined) page.canGoBack = true
            onClosedWith: (request, result) => {
                // Still on the stack: the page closed itself, so it leaves with whatever lies above it.
                if (frame.StackView.index >= 0) {
                    stack.kind = "page";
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
            stack.kind = "page";
            stack.push(frameComponent, { request: request, source: page, properties: properties,
                                         fullscreen: fullscreen });
        }
        function onToastRequested(text) { toast.show(text) }
        function onConfirmRequested(request, title, message, action, destructive, cancel) {
            if (!host.confirmDialog) {
                host.confirmDialog = host.makeDialog("ConfirmDialog.qml", "confirmDialog");
                host.confirmDialog.finished.connect((request, yes) => Ui.pages.finishConfirm(request, yes));
            }
            host.confirmDialog.ask(request, title, message, action, destructive, cancel);
        }
        function onPromptRequested(request, label, title, initial, keyboard) {
            if (!host.promptDialog) {
                host.promptDialog = host.makeDialog("PromptDialog.qml", "promptDialog");
                host.promptDialog.finished.connect((request, text) => Ui.pages.finishPrompt(request, text));
            }
            host.promptDialog.ask(request, label, title, initial, keyboard);
        }
        function onCloseToFirstPageRequested() {
            if (stack.depth <= 1) return;
            stack.kind = "page";
            stack.pop(stack.get(0));
        }
    }

    SnackBar {
        id: snackBar
        objectName: "snackBar"
        z: 10
    }

    Toast {
        id: toast
        objectName: "toast"
        z: 10
    }

    MouseArea {
        anchors.fill: parent
        z: 20
        acceptedButtons: Qt.BackButton
        onClicked: host.back()
    }

    // One of the dialogs in the window's overlay, owned by the host.
    function makeDialog(file, name) {
        const component = Qt.createComponent(Qt.resolvedUrl(file));
        const dialog = component.createObject(host, { objectName: name, parent: Overlay.overlay });
        if (!dialog) console.error(component.errorString());
        return dialog;
    }
}
