import QtQuick
import Orvane

// The soft shadow (or glow) of a round item: put it inside the item. A radial gradient rather
// than a blur effect: drawn once, under every renderer.
GradientFill {
    id: shadow
    property color color: Qt.rgba(0, 0, 0, 0.3)
    property real blur: 10
    property real spread: 0
    property real offsetX: 0
    property real offsetY: 0

    readonly property real core: Math.min(parent ? parent.width : 0, parent ? parent.height : 0) / 2 + spread
    readonly property real reach: core + blur

    width: 2 * reach
    height: width
    x: (parent ? parent.width / 2 : 0) - reach + offsetX
    y: (parent ? parent.height / 2 : 0) - reach + offsetY
    z: -1
    visible: reach > 0
    circle: true
    radial: true
    stops: [0, color, Math.max(0, (core - blur / 2) / reach), color, 1, "transparent"]
}
