import QtQuick
import QtQuick.Shapes
import Orvane

// The home page's background: a diagonal blue-grey wash, a calm moving decoration and the
// backdrop drawing. The window shows it alone while start-up is still under way.
Item {
    id: backdrop
    // Whether the decoration moves. It also needs the window to be on screen.
    property bool animated: true
    // The 8-second cycle (0 to 1) and the breathing pulse (1.0 to 1.1 and back over 6 s).
    property real cycle: 0
    property real pulse: 1.0

    // A calm background needs few frames: ten a second keep the motion smooth enough while the
    // idle window costs next to nothing to draw. Values follow the wall clock, so they stay in
    // step whatever the frame rate.
    Timer {
        interval: 100
        repeat: true
        triggeredOnStart: true
        running: backdrop.animated && Shell.animationsRunning
        onTriggered: {
            const now = Date.now()
            backdrop.cycle = (now % 8000) / 8000
            const half = (now % 6000) / 3000 // 0..2: up, then down
            const p = half < 1 ? half : 2 - half
            const eased = p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p)
            backdrop.pulse = 1.0 + 0.1 * eased
        }
    }

    // 1. the wash
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: backdrop.width; y2: backdrop.height
                GradientStop { position: 0.0; color: "#1B2638" }
                GradientStop { position: 0.55; color: "#10172A" }
                GradientStop { position: 1.0; color: ColorUtils.bgColor }
            }
            PathLine { x: backdrop.width; y: 0 }
            PathLine { x: backdrop.width; y: backdrop.height }
            PathLine { x: 0; y: backdrop.height }
            PathLine { x: 0; y: 0 }
        }
    }

    // 2. the decoration: drifting light streaks, twinkling dots, breathing glows
    Item {
        anchors.fill: parent
        Repeater {
            model: 3
            Rectangle {
                required property int index
                width: 2
                height: 120
                rotation: 35
                opacity: 0.10
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: ColorUtils.priColor }
                    GradientStop { position: 1; color: "transparent" }
                }
                x: ((backdrop.cycle + index / 3) % 1) * (backdrop.width + 200) - 100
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
        Rectangle {
            width: 260 * backdrop.pulse
            height: width
            radius: width / 2
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -20
            color: ColorUtils.priColor
            opacity: 0.06
        }
        Rectangle {
            width: 180 * backdrop.pulse
            height: width
            radius: width / 2
            x: -60
            y: parent.height - 220
            color: ColorUtils.secondaryColor
            opacity: 0.07
        }
    }

    // 3. the drawing, decoded off the UI thread so that it never holds up a frame
    Image {
        anchors.centerIn: parent
        width: parent.width
        height: width * 1000 / 780
        sourceSize.width: width * Screen.devicePixelRatio
        asynchronous: true
        source: "qrc:/assets/images/home/home_bg.png"
        smooth: true
    }
}
