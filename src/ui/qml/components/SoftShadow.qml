import QtQuick
import QtQuick.Shapes

// The soft shadow (or glow) of a round item: put it behind the item, filling it. A radial
// gradient rather than a blur effect, so it costs one cached drawing under every renderer.
Shape {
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

    ShapePath {
        strokeColor: "transparent"
        fillGradient: RadialGradient {
            centerX: shadow.reach; centerY: shadow.reach; centerRadius: shadow.reach
            focalX: shadow.reach; focalY: shadow.reach
            GradientStop { position: 0; color: shadow.color }
            GradientStop { position: Math.max(0, (shadow.core - shadow.blur / 2) / shadow.reach); color: shadow.color }
            GradientStop { position: 1; color: "transparent" }
        }
        PathAngleArc {
            centerX: shadow.reach; centerY: shadow.reach
            radiusX: shadow.reach; radiusY: shadow.reach
            startAngle: 0; sweepAngle: 360
        }
    }
}
