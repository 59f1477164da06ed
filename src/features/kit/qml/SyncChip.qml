import QtQuick
import Elmaro

// The open account's synchronisation state, from a SyncChipModel the shell keeps up to date. A tap asks
// the model for a synchronisation (not in the demo); the shell runs it and toasts the returned message.
Item {
    id: root
    property SyncChipModel model: null
    readonly property bool shown: model !== null && model.shown
    implicitWidth: shown ? chip.implicitWidth : 0
    implicitHeight: shown ? chip.implicitHeight : 0

    StatusChip {
        id: chip
        objectName: "syncChip"
        visible: root.shown
        icon: root.model ? root.model.icon : ""
        text: root.model ? root.model.text : ""
        tone: root.model ? root.model.color : "transparent"
        spinning: root.model !== null && root.model.spinning
        tappable: root.model !== null && root.model.tappable
        onTapped: if (root.model) root.model.tap()
    }
}
