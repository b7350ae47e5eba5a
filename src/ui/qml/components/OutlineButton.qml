import QtQuick
import QtQuick.Controls
import Orvane

// An outlined button: the secondary choice beside a PrimaryButton.
Button {
    id: control
    implicitHeight: 40
    leftPadding: 18
    rightPadding: 18
    font.pixelSize: 14
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Accessible.name: control.text
    contentItem: Text {
        text: control.text
        font: control.font
        color: Colors.fontColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 10
        color: control.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        border.width: 1
        border.color: Qt.rgba(Colors.fontColor.r, Colors.fontColor.g, Colors.fontColor.b, 0.35)
    }
    FocusRing { cornerRadius: 10 }
}
