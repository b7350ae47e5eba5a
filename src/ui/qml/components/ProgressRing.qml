import QtQuick
import Orvane

// An indeterminate circular progress indicator: a three-quarter arc, drawn once and turned.
// Turning a small drawn item redraws only its own box; a shape would redraw the whole window
// under the software renderer on every frame.
Item {
    id: ring
    property color color: "#4384C5"
    property real strokeWidth: 4

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = ring.color
            ctx.lineWidth = ring.strokeWidth
            ctx.lineCap = "round"
            const r = Math.min(width, height) / 2 - ring.strokeWidth
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 1.5 * Math.PI)
            ctx.stroke()
        }
        Connections {
            target: ring
            function onColorChanged() { arc.requestPaint() }
            function onStrokeWidthChanged() { arc.requestPaint() }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: ring.visible && Shell.animationsRunning
        }
    }
}
