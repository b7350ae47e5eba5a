import QtQuick
import QtQuick.Controls
import Orvane

// A filled button in the accent colour.
Button {
    id: control
    property color fill: Colors.priColor
    implicitHeight: 40
    leftPadding: 18
    rightPadding: 18
    font.pixelSize: 14
    font.weight: Font.DemiBold
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Accessible.name: control.text
    contentItem: Text {
        text: control.text
        font: control.font
        // dark on the accent: white on it reads at barely 2.3:1
        color: Colors.bgColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 10
        color: control.down ? Qt.darker(control.fill, 1.15) : control.fill
    }
    FocusRing { cornerRadius: 10 }
}
