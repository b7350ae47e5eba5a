import QtQuick
import Orvane

// A frosted card: rounded, faintly filled and bordered. The panel below is a calm, almost
// flat gradient, so a real blur would change nothing visible; a translucent fill reads the same.
Rectangle {
    id: card
    default property alias content: body.data
    implicitHeight: body.implicitHeight
    height: implicitHeight
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.045)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.09)
    clip: true

    Column {
        id: body
        width: card.width
    }
}
