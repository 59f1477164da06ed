import QtQuick

// The cover of the app lock over every page. The lock itself comes later: for now nothing is ever
// locked and the gate lets everything through.
Item {
    id: gate
    property bool locked: false
}
