import QtQuick

// Twelve small gold sparkles, 2 to 4 pixels, at scattered places that stay put.
Item {
    id: sparkles
    property color color: "#FFD700"

    Repeater {
        // a fixed scatter, the same every time: most around the crown at the top, the rest
        // down the card's side margins
        model: [[0.1, 0.05], [0.26, 0.15], [0.18, 0.3], [0.33, 0.04], [0.7, 0.06], [0.83, 0.19],
                [0.74, 0.31], [0.92, 0.33], [0.06, 0.17], [0.035, 0.55], [0.97, 0.62], [0.03, 0.86]]
        Rectangle {
            required property var modelData
            required property int index
            width: 2 + index % 3
            height: width
            rotation: 45
            antialiasing: true
            color: Qt.rgba(sparkles.color.r, sparkles.color.g, sparkles.color.b, 0.45 + 0.15 * (index % 3))
            x: sparkles.width * modelData[0] - width / 2
            y: sparkles.height * modelData[1] - height / 2
        }
    }
}
