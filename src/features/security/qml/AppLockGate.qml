import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Elmaro

// The app lock over the whole window: a modal cover in the window's overlay, above the sheets and
// dialogs there, holding the lock screen (while signed in and locked) and the lock's password prompt.
// While the lock screen shows, whatever else sits in the overlay is hidden (and shown again after), the
// pages below are hidden by the root, and the keyboard focus is kept inside the cover.
Item {
    id: gate
    readonly property bool locked: AppLock.shown
    readonly property bool asking: AppLock.prompt.open
    readonly property bool covering: locked || asking
    property var hiddenItems: []
    // What had the keyboard before the lock; it gets it back after.
    property Item focusBefore: null

    Component.onCompleted: {
        AppLock.setGateShown(true);
        Qt.callLater(AppLock.ask);
    }
    Component.onDestruction: AppLock.setGateShown(false)

    function inside(item, ancestor) {
        for (let it = item; it; it = it.parent)
            if (it === ancestor) return true;
        return false;
    }
    function hideOthers() {
        const own = cover.background.parent;
        const focused = gate.Window.activeFocusItem;
        if (focused && !inside(focused, own)) focusBefore = focused;
        const overlay = Overlay.overlay;
        if (!overlay) return;
        const hidden = hiddenItems.slice();
        for (let i = 0; i < overlay.children.length; ++i) {
            const child = overlay.children[i];
            if (child !== own && child.visible) {
                child.visible = false;
                hidden.push(child);
            }
        }
        hiddenItems = hidden;
    }
    function showOthers() {
        const overlay = Overlay.overlay;
        for (const child of hiddenItems)
            if (child && overlay && child.parent === overlay) child.visible = true;
        hiddenItems = [];
        if (focusBefore && focusBefore.visible) focusBefore.forceActiveFocus();
        focusBefore = null;
    }
    function holdFocus() {
        if (!gate.covering || !cover.opened) return;
        // The prompt's card while it asks, else the lock screen's buttons.
        const shown = content.item;
        if (!shown) return;
        const holder = gate.asking ? shown.passwordCard : gate.locked ? shown.lockScreen : null;
        const focused = gate.Window.activeFocusItem;
        if (!holder || (focused && inside(focused, holder))) return;
        if (gate.asking) shown.passwordCard.focusField();
        else shown.lockScreen.focusUnlock();
    }

    onLockedChanged: {
        if (!locked) {
            showOthers();
            return;
        }
        AppLock.cancelDialogs(gate.Window.window);
        hideOthers();
    }
    onCoveringChanged: {
        if (covering) content.active = true;
        Qt.callLater(holdFocus);
    }
    onAskingChanged: Qt.callLater(holdFocus)

    Connections {
        target: gate.Window.window
        function onActiveFocusItemChanged() { gate.holdFocus() }
    }

    Popup {
        id: cover
        objectName: "lockCover"
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        z: 1000
        padding: 0
        modal: true
        dim: false
        focus: true
        closePolicy: Popup.NoAutoClose
        visible: gate.covering
        enter: null
        exit: null
        onOpened: gate.holdFocus()
        background: Item {}
        // The lock screen and the prompt are made the first time the cover shows (most starts never
        // lock), then kept.
        contentItem: Loader {
            id: content
            active: false
            source: "LockCover.qml"
        }
    }

    // The one-time offer to switch the lock on, made when it is first offered.
    property QtObject offer: null
    Connections {
        target: AppLock
        function onOfferOpenChanged() {
            if (!AppLock.offerOpen || gate.offer) return;
            const component = Qt.createComponent(Qt.resolvedUrl("BiometricOffer.qml"));
            gate.offer = component.createObject(gate, { objectName: "biometricOffer" });
            if (!gate.offer) console.error(component.errorString());
            else gate.offer.open();
        }
    }
}
