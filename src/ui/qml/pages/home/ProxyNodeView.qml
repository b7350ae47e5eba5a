import QtQuick
import QtQuick.Controls
import Orvane

// The node strip: the current choice and the way into node selection.
AbstractButton {
    id: strip
    property string title
    property string flagCode
    width: Math.min(parent ? parent.width * 0.8 : 312, 350)
    height: 64
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    //% "Switch Node"
    Accessible.name: qsTrId("node_switch")
    Accessible.description: strip.title

    FocusRing { cornerRadius: strip.height / 2 }

    background: Rectangle {
        radius: height / 2
        color: strip.down ? Qt.lighter(Colors.surfaceColor, 1.15) : Colors.surfaceColor
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.06)
    }

    contentItem: Item {
        Item {
            id: iconBox
            width: 40
            height: 40
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                id: avatar
                anchors.fill: parent
                radius: width / 2
                color: Colors.priColor
                visible: strip.flagCode === "ALL"
                TintedImage {
                    anchors.fill: parent
                    source: "qrc:/assets/images/lan.jpg"
                    circular: true
                }
            }
            CountryFlag {
                anchors.centerIn: parent
                visible: strip.flagCode !== "ALL"
                code: strip.flagCode
                size: 28
            }
        }
        Column {
            anchors.left: iconBox.right
            anchors.leftMargin: 12
            anchors.right: arrow.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                elide: Text.ElideRight
                //% "Switch Node"
                text: qsTrId("node_switch")
                color: Colors.fontColor
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Text {
                objectName: "stripTitle"
                width: parent.width
                elide: Text.ElideRight
                text: strip.title
                color: Colors.secondaryFontColor
                font.pixelSize: 13
            }
        }
        MaterialIcon {
            id: arrow
            name: "arrow_forward_ios"
            size: 16
            color: Colors.secondaryFontColor
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
