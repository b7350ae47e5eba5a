import QtQuick
import Orvane

// Rings that grow outwards from the centre and fade: ringCount + 1 circles, one period each.
Item {
    id: ripple
    property color color: "#4384C5"
    property int period: 1400
    property int ringCount: 3
    property real v

    // Eight steps a second, from the wall clock. Every step redraws the ripple's whole box and
    // all that lies under it: at the display's full rate that cost the connected window several
    // per cent of a core, at fifteen steps still about 2.7 %, at eight under 2 %. The rings grow
    // slowly (on the home button a ring's edge moves about 2 px a step).
    property int framesPerSecond: 8
    Timer {
        interval: 1000 / ripple.framesPerSecond
        repeat: true
        triggeredOnStart: true
        running: ripple.visible && Shell.animationsRunning
        onTriggered: ripple.v = (Date.now() % ripple.period) / ripple.period
    }

    // the rings exist only while shown: each keeps a drawn circle of the full size
    Repeater {
        model: ripple.visible ? ripple.ringCount + 1 : 0
        Rectangle {
            required property int index
            // outermost first: n = ringCount … 0
            readonly property int n: ripple.ringCount - index
            readonly property real e: (n + ripple.v) / (ripple.ringCount + 1)
            readonly property real r: Math.min(ripple.width, ripple.height) / 2
            // drawn once at full size and scaled: a new size would draw the circle again
            width: 2 * r
            height: width
            radius: width / 2
            scale: e
            anchors.centerIn: parent
            color: ripple.color
            opacity: 1 - e
        }
    }
}
