import QtQuick
import QtQuick.Templates as T
import Orvane

// The keyboard focus ring: an accent outline around its parent, shown only while `control` (a
// button) has the focus from the keyboard (Tab, arrows), never after a click; an item that only
// the keyboard focuses says so through `shown` instead. A dark hairline
// inside the accent keeps it visible over accent-coloured glows. `gap` is the space between the
// parent's edge and the ring (negative: inside the parent); `cornerRadius` is the parent's own.
Item {
    id: ring
    property T.AbstractButton control: parent as T.AbstractButton
    property bool shown: control !== null && control.visualFocus
    property real gap: 3
    property real cornerRadius: 0
    readonly property real lineWidth: 3

    anchors.fill: parent
    anchors.margins: -(gap + lineWidth)
    visible: shown
    z: 100

    // Made only while shown: a hidden rounded outline would keep its drawn corners in memory.
    Loader {
        anchors.fill: parent
        active: ring.shown
        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                radius: ring.cornerRadius > 0 ? ring.cornerRadius + ring.gap + ring.lineWidth : 0
                color: "transparent"
                border.width: ring.lineWidth
                border.color: Colors.priColor
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: ring.lineWidth
                radius: ring.cornerRadius > 0 ? ring.cornerRadius + ring.gap : 0
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(Colors.bgColor.r, Colors.bgColor.g, Colors.bgColor.b, 0.8)
            }
        }
    }
}
