import QtQuick
import Orvane

// The home page's background: a diagonal blue-grey wash, a calm moving decoration and the
// backdrop drawing.
Item {
    id: backdrop
    // Whether the decoration moves. It also needs the window to be on screen.
    property bool animated: true
    // The 8-second cycle (0 to 1) and the breathing pulse (1.0 to 1.1 and back over 6 s, in
    // steps of 0.02).
    property real cycle: 0
    property real pulse: 1.0

    // A calm background needs few frames: two a second are enough for slow twinkling, breathing
    // and gliding, and keep the idle window nearly free to draw. Values follow the wall clock,
    // so they stay in step whatever the frame rate.
    property real drift: 0 // 0 to 1 over eight cycles: the streaks glide slowly enough for it
    Timer {
        interval: 500
        repeat: true
        triggeredOnStart: true
        running: backdrop.animated && Shell.animationsRunning
        onTriggered: {
            const now = Date.now()
            backdrop.cycle = (now % 8000) / 8000
            backdrop.drift = (now % 64000) / 64000
            const half = (now % 6000) / 3000 // from 0 to 2: up, then down
            const p = half < 1 ? half : 2 - half
            const eased = p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p)
            // In steps of 0.02, about one every 0.6 s: the glows it drives are large, and finer
            // steps would redraw them on every tick for no visible difference.
            backdrop.pulse = 1.0 + Math.round(5 * eased) / 50
        }
    }

    // the wash
    GradientFill {
        anchors.fill: parent
        stops: [0.0, "#1B2638", 0.55, "#10172A", 1.0, Colors.bgColor]
    }

    // the decoration: drifting light streaks, twinkling dots, breathing glows
    Item {
        anchors.fill: parent
        Repeater {
            model: 3
            Rectangle {
                required property int index
                // short enough that a streak's redraw stays under a hundred rows: taller
                // redraws are split across threads, which costs more than it saves here
                width: 2
                height: 110
                rotation: 35
                opacity: 0.10
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: Colors.priColor }
                    GradientStop { position: 1; color: "transparent" }
                }
                x: ((backdrop.drift + index / 3) % 1) * (backdrop.width + 200) - 100
                y: 90 + index * 170
            }
        }
        Repeater {
            model: 14
            Rectangle {
                required property int index
                width: 2 + (index % 3)
                height: width
                radius: width / 2
                color: "#FFFFFF"
                x: (index * 97) % backdrop.width
                y: (index * 151) % backdrop.height
                opacity: 0.12 + 0.25 * Math.abs(Math.sin((backdrop.cycle + index * 0.13) * Math.PI * 2))
            }
        }
        // The glows breathe in brightness rather than size: a new size would redraw the circle.
        // Painted once and then only copied: cheaper to redraw around than rounded rectangles.
        GradientFill {
            width: 273
            height: width
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -20
            circle: true
            stops: [0, Colors.priColor, 1, Colors.priColor]
            opacity: 0.06 * backdrop.pulse * backdrop.pulse
        }
        GradientFill {
            width: 189
            height: width
            x: -60
            y: parent.height - 220
            circle: true
            stops: [0, Colors.secondaryColor, 1, Colors.secondaryColor]
            opacity: 0.07 * backdrop.pulse * backdrop.pulse
        }
    }

    // the drawing, decoded off the UI thread so that it never holds up a frame
    Image {
        anchors.centerIn: parent
        width: parent.width
        height: width * 1000 / 780
        sourceSize.width: width * Screen.devicePixelRatio
        asynchronous: true
        // asked for once its size is known, or it is first decoded whole
        source: width > 0 ? "qrc:/assets/images/home/home_bg.png" : ""
        smooth: true
    }
}
