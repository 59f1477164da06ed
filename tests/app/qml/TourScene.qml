import QtQuick
import Elmaro

// All five tour targets on a white page 420 by 760: the balance card and the SMS banner in the upper
// part, the add button and two tabs in a bar at the bottom.
Rectangle {
    width: 420
    height: 760
    color: "white"
    Rectangle { objectName: "sceneBalance"; TourKeys.key: "tour-balance"; x: 24; y: 80; width: 372; height: 150; color: "white" }
    Rectangle { objectName: "sceneSms"; TourKeys.key: "tour-sms"; x: 24; y: 250; width: 372; height: 80; color: "white" }
    Rectangle { objectName: "sceneTransactions"; TourKeys.key: "tour-transactions"; x: 60; y: 690; width: 60; height: 56; color: "white" }
    Rectangle { objectName: "sceneAdd"; TourKeys.key: "tour-add"; x: 183; y: 690; width: 54; height: 54; color: "white" }
    Rectangle { objectName: "sceneBudgets"; TourKeys.key: "tour-budgets"; x: 300; y: 690; width: 60; height: 56; color: "white" }
}
