import QtQuick
import Orvane

// The dark background of the settings page and the help centre: a radial wash, a blue glow at
// the top right, a purple one at the bottom left and a faint grid of thin lines. Painted once;
// nothing here moves.
Item {
    id: background
    clip: true

    Rectangle { anchors.fill: parent; color: "#0A0E1A" }
    GradientFill {
        anchors.fill: parent
        radial: true
        stops: [0.0, "#141C30", 0.6, "#0D1322", 1.0, "#080B14"]
    }
    // the glows
    GradientFill {
        width: 340
        height: width
        x: background.width - width * 0.6
        y: -width * 0.4
        circle: true
        radial: true
        stops: [0.0, Qt.rgba(0.23, 0.51, 0.96, 0.30), 1.0, Qt.rgba(0.23, 0.51, 0.96, 0.0)]
    }
    GradientFill {
        width: 300
        height: width
        x: -width * 0.4
        y: background.height - width * 0.6
        circle: true
        radial: true
        stops: [0.0, Qt.rgba(0.55, 0.36, 0.96, 0.24), 1.0, Qt.rgba(0.55, 0.36, 0.96, 0.0)]
    }
    // the grid
    Repeater {
        model: Math.ceil(background.width / 40)
        Rectangle {
            required property int index
            x: index * 40
            width: 1
            height: background.height
            color: Qt.rgba(1, 1, 1, 0.025)
        }
    }
    Repeater {
        model: Math.ceil(background.height / 40)
        Rectangle {
            required property int index
            y: index * 40
            width: background.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.025)
        }
    }
}
