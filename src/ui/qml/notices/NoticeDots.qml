import QtQuick

// Six small dots spread across the card.
Item {
    id: dots
    property color color: "#00E5FF"

    Repeater {
        // in the card's margins, clear of the content
        model: [[0.04, 0.2], [0.96, 0.1], [0.965, 0.55], [0.035, 0.68], [0.72, 0.984], [0.3, 0.016]]
        Rectangle {
            required property var modelData
            required property int index
            width: 3 + index % 3
            height: width
            radius: width / 2
            color: Qt.rgba(dots.color.r, dots.color.g, dots.color.b, 0.35 + 0.1 * (index % 3))
            x: dots.width * modelData[0] - width / 2
            y: dots.height * modelData[1] - height / 2
        }
    }
}
