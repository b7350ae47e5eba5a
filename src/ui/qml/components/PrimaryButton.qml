import QtQuick
import QtQuick.Controls
import Orvane

Button {
    id: control
    property color fill: Colors.priColor
    implicitHeight: 40
    leftPadding: 18
    rightPadding: 18
    font.pixelSize: 14
    font.weight: Font.DemiBold
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    contentItem: Text {
        text: control.text
        font: control.font
        color: "#FFFFFF"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 10
        color: control.down ? Qt.darker(control.fill, 1.15) : control.fill
    }
}
