import QtQuick

// Three bottom-aligned bars of rising height; the first `level` are lit.
Row {
    id: bars
    property int level: 0
    property color color: "#4CD07D"
    spacing: 2
    height: 10

    Repeater {
        model: 3
        Rectangle {
            required property int index
            anchors.bottom: parent.bottom
            width: 3
            height: 3 * index + 4
            radius: 1
            color: index < bars.level ? bars.color : Qt.rgba(1, 1, 1, 0.18)
        }
    }
}
