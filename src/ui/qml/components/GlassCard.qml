import QtQuick
import Orvane

// The translucent "glass" card of the settings page and the help centre: a faint white fill,
// a thin light border and a soft top highlight.
Rectangle {
    id: card
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.10)
    Rectangle {
        // the highlight along the top edge
        x: card.radius
        width: card.width - 2 * card.radius
        height: 1
        color: Qt.rgba(1, 1, 1, 0.14)
    }
}
