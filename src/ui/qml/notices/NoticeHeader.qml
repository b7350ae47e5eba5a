import QtQuick
import QtQuick.Layouts
import Orvane

// A notice's top row: the icon in an accent badge that swings gently with the cycle, the
// title in the accent colour, and a round close button.
RowLayout {
    id: header
    property string icon // a Material icon; none: no badge
    property string title
    property color accent
    property real cycle: 0 // 0 to 1: the badge grows and shrinks by a tenth once per cycle
    property bool closable: true
    signal closeClicked()

    Layout.fillWidth: true
    spacing: 10

    Item {
        visible: header.icon !== ""
        implicitWidth: 40
        implicitHeight: 40
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(header.accent.r, header.accent.g, header.accent.b, 0.16)
            border.width: 1
            border.color: Qt.rgba(header.accent.r, header.accent.g, header.accent.b, 0.5)
            scale: 1 + 0.1 * Math.sin(2 * Math.PI * header.cycle)
            MaterialIcon {
                anchors.centerIn: parent
                name: header.icon
                color: header.accent
                size: 22
            }
        }
    }
    NoticeTitle {
        objectName: "noticeTitle"
        Layout.fillWidth: true
        title: header.title
        color: header.accent
        pixelSize: 17
    }
    NoticeCloseButton {
        visible: header.closable
        Layout.alignment: Qt.AlignTop
        onClicked: header.closeClicked()
    }
}
