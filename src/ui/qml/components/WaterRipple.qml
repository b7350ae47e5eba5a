import QtQuick
import Orvane

// Rings that grow outwards from the centre and fade: ringCount + 1 circles, one period each.
Item {
    id: ripple
    property color color: "#4384C5"
    property int period: 1400
    property int ringCount: 3
    property real v

    NumberAnimation on v {
        from: 0
        to: 1
        duration: ripple.period
        loops: Animation.Infinite
        running: ripple.visible && Shell.animationsRunning
    }

    Repeater {
        model: ripple.ringCount + 1
        Rectangle {
            required property int index
            // outermost first: n = ringCount … 0
            readonly property int n: ripple.ringCount - index
            readonly property real e: (n + ripple.v) / (ripple.ringCount + 1)
            readonly property real r: Math.min(ripple.width, ripple.height) / 2
            width: 2 * e * r
            height: width
            radius: width / 2
            anchors.centerIn: parent
            color: ripple.color
            opacity: 1 - e
        }
    }
}
