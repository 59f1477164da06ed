import QtQuick
import Elmaro

// Two tour targets in a long list: the first at its top, the second far below the fold.
Rectangle {
    width: 420
    height: 760
    color: "white"
    Flickable {
        objectName: "sceneFlick"
        anchors.fill: parent
        contentHeight: 3000
        Rectangle { objectName: "sceneBalance"; TourKeys.key: "tour-balance"; x: 24; y: 40; width: 372; height: 150 }
        Rectangle { objectName: "sceneSms"; TourKeys.key: "tour-sms"; x: 24; y: 2200; width: 372; height: 80 }
    }
}
