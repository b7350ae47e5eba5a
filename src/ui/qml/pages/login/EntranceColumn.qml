import QtQuick

// The account pages' content: it fades in while sliding up from 30 % of its height below its
// place, once, over 1.5 seconds.
Column {
    id: content
    property real lift: 0.3
    readonly property bool entered: !entrance.running && opacity === 1
    opacity: 0
    transform: Translate { y: content.height * content.lift }

    ParallelAnimation {
        id: entrance
        running: true
        NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 1500; easing.type: Easing.InOutQuad }
        NumberAnimation { target: content; property: "lift"; from: 0.3; to: 0; duration: 1500; easing.type: Easing.OutCubic }
    }
}
