import QtQuick
import QtQuick.Templates as T
import Orvane

// The automatic-mode row. While selected, a white ring swells from the centre of its icon
// and fades, once every two seconds. One choice of the node list: screen readers hear it as
// a radio button, checked while it is the selection.
T.RadioButton {
    id: item
    property bool isSelected: false
    signal tap()

    implicitHeight: 76
    height: implicitHeight
    padding: 0
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    onClicked: item.tap()

    // the selection decides, never the press: a press asks for a switch that may fail
    autoExclusive: false
    checked: item.isSelected
    onToggled: checked = Qt.binding(() => item.isSelected)
    Accessible.name: name.text
    Accessible.description: subtitle.text

    // _controller: 0 → 1 over two seconds, repeating from creation
    property real t
    NumberAnimation on t {
        from: 0
        to: 1
        duration: 2000
        loops: Animation.Infinite
        // a decoration: only while someone can see it
        running: item.isSelected && Shell.animationsRunning
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 12
        color: item.isSelected ? Qt.rgba(0.24, 0.48, 1, 0.12) : (item.down ? Qt.rgba(1, 1, 1, 0.05) : "transparent")
    }
    FocusRing { gap: -4; cornerRadius: 16 }

    Rectangle {
        id: square
        width: 44
        height: 44
        radius: 12
        color: item.isSelected ? "#7C4DFF" : "#3A4254"
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        MaterialIcon {
            anchors.centerIn: parent
            name: "auto_awesome"
            size: 22
            color: "#FFFFFF"
        }
        Rectangle {
            visible: item.isSelected
            anchors.centerIn: parent
            width: square.width * item.t
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: "#FFFFFF"
            opacity: 1 - item.t
        }
    }

    Column {
        anchors.left: square.right
        anchors.leftMargin: 12
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Row {
            spacing: 6
            width: parent.width
            Text {
                id: name
                width: Math.min(implicitWidth, parent.width - aiTag.width - 6)
                elide: Text.ElideRight
                //% "Auto Connect"
                text: qsTrId("node_auto_connect_item")
                color: Colors.fontColor
                font.pixelSize: 15
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                id: aiTag
                width: aiText.implicitWidth + 10
                height: 16
                radius: 4
                color: Qt.rgba(0.24, 0.48, 1, 0.22)
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    id: aiText
                    anchors.centerIn: parent
                    text: "AI"
                    color: "#6EA8FF"
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }
        Text {
            id: subtitle
            width: parent.width
            elide: Text.ElideRight
            //% "Optimized to best node"
            //% "Auto-select Fastest"
            text: item.isSelected ? qsTrId("node_optimized") : qsTrId("node_auto_select")
            color: item.isSelected ? "#6EA8FF" : Colors.secondaryFontColor
            font.pixelSize: 12
        }
    }

    MaterialIcon {
        id: check
        name: "check_circle"
        size: 22
        color: "#4F8BFF"
        visible: item.isSelected
        width: visible ? 22 : 0
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
    }
}
