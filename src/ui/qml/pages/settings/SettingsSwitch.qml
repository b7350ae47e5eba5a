import QtQuick
import QtQuick.Controls
import Orvane

// The settings page's on/off switch: an accent track with the knob at the right when on, a dim
// track with the knob at the left when off.
Switch {
    id: control
    padding: 0
    spacing: 0
    implicitWidth: 46
    implicitHeight: 26
    focusPolicy: Qt.StrongFocus
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    indicator: Rectangle {
        x: 0
        y: (control.height - height) / 2
        implicitWidth: 46
        implicitHeight: 26
        radius: 13
        color: control.checked ? Colors.priColor : Qt.rgba(1, 1, 1, 0.16)
        Behavior on color { ColorAnimation { duration: 150 } }
        Rectangle {
            width: 20
            height: 20
            radius: 10
            y: 3
            x: control.checked ? parent.width - width - 3 : 3
            color: "white"
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
        }
        FocusRing { control: control; cornerRadius: 13 }
    }
    contentItem: Item {}
}
