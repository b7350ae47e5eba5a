import QtQuick
import Orvane

// A frosted card: rounded, faintly filled and bordered. The panel below is a calm, almost
// flat gradient, so a real blur would change nothing visible; a translucent fill reads the same.
// A card may be one piece of a taller card: an open end has neither corners nor border there.
Item {
    id: card
    default property alias content: body.data
    property bool openTop: false
    property bool openBottom: false
    readonly property color fill: Qt.rgba(1, 1, 1, 0.045)
    implicitHeight: body.implicitHeight
    height: implicitHeight
    clip: openTop || openBottom

    Rectangle {
        readonly property int overhang: radius + 2
        y: card.openTop ? -overhang : 0
        width: card.width
        height: card.height + (card.openTop ? overhang : 0) + (card.openBottom ? overhang : 0)
        radius: 16
        color: card.fill
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.09)
    }

    Column {
        id: body
        width: card.width
    }
}
