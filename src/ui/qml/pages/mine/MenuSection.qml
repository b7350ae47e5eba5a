import QtQuick
import Orvane

// A rounded card holding menu entries, one under the other.
Rectangle {
    default property alias entries: column.data
    implicitHeight: column.implicitHeight + 8
    radius: 16
    color: Colors.surfaceColor
    Column {
        id: column
        x: 4
        y: 4
        width: parent.width - 8
    }
}
