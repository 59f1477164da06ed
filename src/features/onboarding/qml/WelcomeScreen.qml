import QtQuick
import QtQuick.Controls
import Elmaro

// The welcome slides shown to signed-out users until they are finished once on this device.
HeroGradient {
    id: screen
    objectName: "welcomeScreen"
    // The arrows step through the slides and Enter is the main button, wherever the focus is on the page.
    focus: true
    Keys.onLeftPressed: welcome.step(-1)
    Keys.onRightPressed: welcome.step(1)
    Keys.onReturnPressed: welcome.advance()
    Keys.onEnterPressed: welcome.advance()

    WelcomeViewModel {
        id: welcome
        onPageRequested: index => screen.moveTo(index)
    }

    // The pager settles on the page at its left edge, whether after a swipe or after "Next". Page
    // offsets count from the view's origin, which moves as the view lays its slides out.
    function settle() {
        welcome.currentIndex = Math.round((pager.contentX - pager.originX) / Math.max(1, pager.width));
    }
    function moveTo(index) {
        stepAnimation.to = pager.originX + index * pager.width;
        stepAnimation.restart();
    }

    Column {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 16
        anchors.bottomMargin: 24

        Item {
            id: topRow
            width: parent.width
            height: Math.max(wordmark.height, skip.implicitHeight)
            Wordmark {
                id: wordmark
                size: 34
                light: true
                anchors.verticalCenter: parent.verticalCenter
            }
            TextButton {
                id: skip
                objectName: "welcomeSkip"
                visible: !welcome.isLast
                text: "Skip"
                ink: Qt.rgba(1, 1, 1, 0.7)
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onClicked: welcome.finish()
            }
        }

        ListView {
            id: pager
            objectName: "welcomePager"
            width: parent.width
            height: parent.height - topRow.height - dots.height - nextButton.height
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // No highlight is drawn, but the view would still ease its empty one after the current slide's
            // size for seconds after the page stopped changing, a frame each step.
            highlightFollowsCurrentItem: false
            // All three slides stay alive, so the one being left can still scale its emblem down.
            cacheBuffer: Math.max(0, width * (welcome.count - 1))
            model: welcome.slides
            // Each page scrolls its slide when the slide is taller than the page.
            delegate: Flickable {
                id: page
                objectName: "welcomeSlide" + index
                width: pager.width
                height: pager.height
                contentWidth: width
                contentHeight: slideView.height
                interactive: contentHeight > height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                WelcomeSlide {
                    id: slideView
                    width: page.width
                    room: page.height
                    slide: modelData
                    active: index === welcome.currentIndex
                }
            }
            onMovementEnded: screen.settle()
            // After a resize the slides are laid out again around whatever was visible: once their new
            // widths are in, the current slide goes back to the left edge.
            function realign() {
                if (stepAnimation.running) return;
                forceLayout();
                positionViewAtIndex(welcome.currentIndex, ListView.Beginning);
            }
            onWidthChanged: Qt.callLater(realign)

            NumberAnimation {
                id: stepAnimation
                target: pager
                property: "contentX"
                duration: 380
                easing.type: Easing.OutCubic
                onFinished: screen.settle()
            }
        }

        Item {
            id: dots
            width: parent.width
            height: 8 + 2 * 20
            // 4 of margin on either side of each dot
            Row {
                anchors.centerIn: parent
                spacing: 8
                Repeater {
                    model: welcome.count
                    Rectangle {
                        readonly property bool current: index === welcome.currentIndex
                        objectName: "welcomeDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: current ? 26 : 8
                        height: 8
                        radius: 8
                        color: current ? "white" : Qt.rgba(1, 1, 1, 0.38)
                        Behavior on width { NumberAnimation { duration: 250 } }
                        Behavior on color { ColorAnimation { duration: 250 } }
                    }
                }
            }
        }

        FilledButton {
            id: nextButton
            objectName: "welcomeNext"
            width: parent.width
            height: 54
            fill: "white"
            ink: "#0F2A20"
            text: welcome.isLast ? "Get started" : "Next"
            onClicked: welcome.advance()
        }
    }
}
