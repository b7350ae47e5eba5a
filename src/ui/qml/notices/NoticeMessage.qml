import QtQuick
import QtQuick.Layouts
import Orvane

// A server's message inside a notice box: plain text (never markup), centred, and scrolling
// when it is taller than the window leaves room for.
Flickable {
    id: scroller
    property alias text: message.text
    property real maximumHeight: 260

    Layout.fillWidth: true
    Layout.preferredHeight: Math.min(message.implicitHeight, maximumHeight)
    contentHeight: message.implicitHeight
    clip: contentHeight > height
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds

    Text {
        id: message
        objectName: "noticeMessage"
        width: scroller.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Colors.fontColor
        font.pixelSize: 15
        lineHeight: 1.15
    }
}
