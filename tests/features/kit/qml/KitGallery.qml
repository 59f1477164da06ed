import QtQuick
import Elmaro

// Every kit component in one page, for the screenshot test.
RootHost {
    id: root
    property bool dark: false
    Binding { target: Theme; property: "dark"; value: root.dark }
    Component.onCompleted: Theme.switchDuration = 0

    // What the glass panels blur: a few bright shapes over the backdrop.
    Item {
        id: scenery
        anchors.fill: parent
        AppBackdrop { anchors.fill: parent }
        Rectangle { x: 40; y: 30; width: 180; height: 180; radius: 90; color: AppColors.amber }
        Rectangle { x: 300; y: 60; width: 120; height: 120; color: AppColors.blue; rotation: 20 }
        Text { x: 40; y: 60; text: "BLUR"; font.pixelSize: 80; font.bold: true; color: AppColors.red }
    }

    Column {
        x: 24; y: 24; spacing: 12; width: 440
        Glass {
            objectName: "galleryGlass"
            behind: scenery
            width: parent.width; height: 150; radius: 24; blur: 18; padding: 18
            Column {
                spacing: 6
                Text { text: "Balance"; color: Theme.surfaceVariantInk; font.pixelSize: 13; font.family: Theme.fontFamily }
                BigAmount { amount: 1234567.5; size: 30 }
                BigAmount { amount: -4200; size: 22 }
            }
        }
        Row {
            spacing: 8
            Glass { behind: scenery; width: 140; height: 40; radius: 20; blur: 10
                Text { anchors.centerIn: parent; text: "Glass pill"; color: Theme.surfaceInk; font.family: Theme.fontFamily } }
            StatTile { width: 140; label: "Income"; amount: 84000; amountColor: AppColors.brand }
            StatTile { width: 140; label: "Spent"; amount: 12345.67 }
        }
        SectionHeader { width: parent.width; title: "Recent"; actionLabel: "See all" }
        MoneyTile { width: parent.width; title: "Groceries"; subtitle: "Today · M-Pesa"; showAmount: true; amount: -1250; note: "2 items"
            avatar.emoji: "\u{1F6D2}"; avatar.colorHex: "#3B82F6" }
        MoneyTile { width: parent.width; title: "salary"; subtitle: "Yesterday"; showAmount: true; amount: 50000 }
        Row {
            spacing: 8
            AmountText { amount: 0; font.pixelSize: 16 }
            AmountText { amount: -5; font.pixelSize: 16 }
            AmountText { amount: 300; font.pixelSize: 16 }
        }
        Segmented { width: parent.width; selected: "income"
            items: [{ value: "expense", label: "Expense" }, { value: "income", label: "Income" }, { value: "transfer", label: "Transfer" }] }
        ProgressBar { width: parent.width; height: 8; percent: 62; color: AppColors.brand }
        ProgressBar { width: parent.width; height: 6; percent: 150; color: AppColors.red }
        Row {
            spacing: 12
            ProgressRing { percent: 40; size: 64; stroke: 8; color: AppColors.blue
                Text { text: "40%"; font.pixelSize: 13; font.bold: true; color: Theme.surfaceInk } }
            ProgressRing { percent: 250; size: 64; stroke: 8; color: AppColors.brand }
            CategoryAvatar { label: "Food"; size: 44 }
            CategoryAvatar { label: " rent"; size: 44 }
            CategoryAvatar { label: ""; size: 44 }
            CategoryAvatar { emoji: "\u{1F4B5}"; colorHex: "#16C172"; size: 44 }
        }
        Row {
            spacing: 12
            EmojiField { emoji: "" }
            EmojiField { emoji: "\u{1F355}" }
            ColorRow { width: 440 - 140; selected: "#8b5cf6" }
        }
        SectionCard { width: parent.width; title: "Budgets"; actionLabel: "Edit"
            EmptyView { width: parent.width - 32; icon: "pie_chart"; title: "No budgets yet"; message: "Set a monthly limit for a category."; actionLabel: "Add budget" } }
    }

    Column {
        x: 490; y: 24; spacing: 10; width: 400
        Repeater {
            model: [
                { signIn: 1, running: false, offline: false, failed: false, pending: 0, ago: -1 },
                { signIn: 2, running: true, offline: false, failed: true, pending: 0, ago: -1 },
                { signIn: 2, running: false, offline: true, failed: false, pending: 0, ago: -1 },
                { signIn: 2, running: false, offline: false, failed: true, pending: 3, ago: -1 },
                { signIn: 2, running: false, offline: false, failed: false, pending: 0, ago: -1 },
                { signIn: 2, running: false, offline: false, failed: false, pending: 0, ago: 5 },
                { signIn: 2, running: false, offline: false, failed: false, pending: 2, ago: 5 }
            ]
            delegate: SyncChip {
                required property var modelData
                model: SyncChipModel {
                    signIn: modelData.signIn; loaded: true; running: modelData.running; offline: modelData.offline
                    failed: modelData.failed; pendingChanges: modelData.pending
                    lastSyncedAt: modelData.ago < 0 ? new Date(NaN) : new Date(Date.now() - modelData.ago * 60000)
                }
            }
        }
        AmountKeypad { width: 360 }
        SwipeToConfirm { width: 360; label: "Save" }
        SwipeToConfirm { width: 360; label: "Saving…"; busy: true }
        Row {
            spacing: 12
            DatePicker { width: 250; date: new Date(2026, 2, 5); today: new Date(2026, 2, 9) }
            TimePicker { width: 130; height: 150; time: "08:30" }
        }
    }
    SaveBar {
        behind: scenery
        anchors.bottom: parent.bottom
        width: parent.width
        label: "Save"
        secondaryLabel: "Delete"
    }
}
