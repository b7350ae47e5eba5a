import QtQuick
import QtQuick.Controls
import Orvane

// The big round button. Its look follows the connection status; a press goes to the controller.
Item {
    id: root
    readonly property int status: ConnectionButtonController.state
    readonly property real s: Math.min(0.6 * (root.parent ? root.parent.width : 390), 200)
    width: s
    height: s

    Component.onCompleted: ConnectionButtonController.shown = true
    Component.onDestruction: ConnectionButtonController.shown = false

    WaterRipple {
        anchors.fill: parent
        visible: root.status === Connection.Started
        color: "#4384C5"
        period: 1400
        ringCount: 3
    }

    // The idle shimmer: a bright band sweeping across the circle now and then. A sweep takes the
    // value v from -2 to 2 in 5 s (ease in-out), but the band is on the disc only while v is
    // between -0.3 and 1.3, about 1.2 s of it: frames are drawn only then, so the idle button
    // costs almost nothing.
    Item {
        id: shimmer
        anchors.fill: parent
        visible: root.status === Connection.Stopped
        property real v: -2
        property double sweepStart: 0 // wall-clock start of the running sweep, 0 for none
        readonly property int duration: 5000
        readonly property bool allowed: root.visible && root.status === Connection.Stopped && Shell.animationsRunning

        GradientFill {
            anchors.fill: parent
            visible: shimmer.v > -0.3 && shimmer.v < 1.3 // otherwise the band is off the disc
            circle: true
            stops: {
                const v = shimmer.v
                const white = a => Qt.rgba(1, 1, 1, a)
                return [0.0, "transparent",
                        Math.max(v - 0.3, 0), "transparent",
                        Math.max(v - 0.2, 0), white(0.0),
                        Math.max(v - 0.1, 0), white(0.3),
                        Math.max(v, 0), white(0.6),
                        Math.min(v + 0.1, 1), white(0.3),
                        Math.min(v + 0.2, 1), white(0.0),
                        Math.min(v + 0.3, 1), "transparent",
                        1.0, "transparent"]
            }
        }

        // The standard ease-in-out, cubic-bezier(0.42, 0, 0.58, 1): the curve's x and y at the
        // bezier parameter u, and u for a given x or y by bisection (both rise with u).
        function bezier(u, p1, p2) {
            return 3 * (1 - u) * (1 - u) * u * p1 + 3 * (1 - u) * u * u * p2 + u * u * u
        }
        function solve(target, p1, p2) {
            let lo = 0, hi = 1
            for (let i = 0; i < 24; ++i) {
                const mid = (lo + hi) / 2
                if (bezier(mid, p1, p2) < target)
                    lo = mid
                else
                    hi = mid
            }
            return (lo + hi) / 2
        }
        // v after `ms` of a sweep, and the time at which a sweep reaches `v`
        function valueAt(ms) {
            const x = Math.min(Math.max(ms / duration, 0), 1)
            return -2 + 4 * bezier(solve(x, 0.42, 0.58), 0, 1)
        }
        function timeOf(value) {
            const y = Math.min(Math.max((value + 2) / 4, 0), 1)
            return duration * bezier(solve(y, 0, 1), 0.42, 0.58)
        }
        function startSweep() {
            sweepStart = Date.now()
            step()
        }
        function step() {
            const elapsed = Date.now() - sweepStart
            if (elapsed >= duration) { // run complete: back to the start
                sweepStart = 0
                v = -2
                return
            }
            v = valueAt(elapsed)
            if (v < -0.3)
                frame.interval = Math.max(16, timeOf(-0.3) - elapsed)
            else if (v <= 1.3)
                frame.interval = 125 // a soft band, mostly under the dial: eight frames a second are plenty
            else
                frame.interval = Math.max(16, duration - elapsed)
            frame.restart()
        }
        Timer { id: frame; onTriggered: shimmer.step() }
        Timer {
            interval: 500
            running: shimmer.allowed
            onTriggered: shimmer.startSweep()
        }
        Timer {
            interval: 3000
            repeat: true
            running: shimmer.allowed
            onTriggered: if (shimmer.sweepStart === 0) shimmer.startSweep()
        }
        onAllowedChanged: if (!allowed) { frame.stop(); sweepStart = 0; v = -2 }
    }

    // The button proper.
    AbstractButton {
        id: button
        objectName: "connectButton"
        anchors.centerIn: parent
        padding: 0
        background: null
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        // what a press does now
        Accessible.name: {
            switch (root.status) {
            case Connection.Starting:
                //% "Connecting…"
                return qsTrId("a11y_connecting")
            case Connection.Started:
                //% "Disconnect"
                return qsTrId("a11y_disconnect")
            case Connection.Stopping:
                //% "Disconnecting…"
                return qsTrId("a11y_disconnecting")
            default:
                //% "Connect"
                return qsTrId("a11y_connect")
            }
        }
        onClicked: ConnectionButtonController.press()
        contentItem: Item {
            id: face
            implicitWidth: root.status === Connection.Started ? 0.35 * root.s
                 : (root.status === Connection.Starting || root.status === Connection.Stopping) ? 0.3 * root.s
                 : 0.87 * root.s
            implicitHeight: implicitWidth

            ProgressRing {
                anchors.fill: parent
                anchors.margins: 0.1 * root.s
                visible: root.status === Connection.Starting || root.status === Connection.Stopping
                color: root.status === Connection.Starting ? "#4384C5" : "#FF9800"
                strokeWidth: 4
            }

            // Started: a small lit disc
            Item {
                anchors.fill: parent
                visible: root.status === Connection.Started
                SoftShadow {
                    color: Qt.rgba(0x4C / 255, 0xAF / 255, 0x50 / 255, 0.3) // green
                    spread: 3
                    blur: 10
                    offsetY: 5
                }
                GradientFill { // painted, unlike a round Rectangle, only while shown
                    anchors.fill: parent
                    circle: true
                    stops: [0, Colors.surfaceColor, 1, Colors.surfaceColor]
                    TintedImage {
                        anchors.fill: parent
                        anchors.margins: 0.1 * root.s
                        source: "qrc:/assets/images/start_btn.png"
                        color: Colors.priColor
                    }
                }
            }

            // Stopped: the large dial
            Item {
                anchors.fill: parent
                visible: root.status === Connection.Stopped
                SoftShadow {
                    color: Colors.priColor
                    spread: 5
                    blur: 10
                    offsetX: 1
                    offsetY: 1
                }
                GradientFill { // the disc; a painted circle is cheap to redraw around
                    anchors.fill: parent
                    circle: true
                    stops: [0, Colors.surfaceColor, 1, Colors.surfaceColor]
                    Image {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        anchors.bottomMargin: 20
                        // decoded at the size shown: nothing to rescale when the shimmer redraws.
                        // Asked for once that size is set: asked for with the width, it could
                        // come first and be decoded whole before the size followed.
                        sourceSize.width: width * Screen.devicePixelRatio
                        function askOnceSized() {
                            if (sourceSize.width > 0 && String(source) === "")
                                source = "qrc:/assets/images/home/home_btn.png"
                        }
                        onSourceSizeChanged: askOnceSized()
                        Component.onCompleted: askOnceSized()
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                    }
                }
            }
        }
    }

    // around the whole button, clear of the dial's glow
    FocusRing {
        control: button
        gap: 4
        cornerRadius: root.width / 2
    }

    Text {
        visible: root.status === Connection.Stopped
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 35
        //% "AI Route"
        text: qsTrId("conn_ai_route")
        color: Colors.fontColor
        font.pixelSize: 16
    }
}
