import QtQuick
import QtQuick.Controls
import Orvane

// The shared 44-pixel bar: a back arrow that closes the current page, and the title centred.
Item {
    id: bar
    property string title
    property var stack: StackView.view
    implicitHeight: 44
    implicitWidth: parent ? parent.width : 390

    MaterialIcon {
        id: back
        name: "arrow_back_ios_new"
        size: 20
        color: Colors.fontColor
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                if (bar.stack && bar.stack.depth > 1)
                    bar.stack.pop()
            }
        }
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 2 * 56
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.title
        color: Colors.fontColor
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
}
