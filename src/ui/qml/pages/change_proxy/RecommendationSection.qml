import QtQuick
import QtQuick.Controls
import Orvane

// "Fastest Server": the quickest region while connected, one tap from switching to it.
Column {
    id: section
    property NodeSheetController page: null
    readonly property var node: page ? page.recommendation : ({})
    spacing: 8

    Row {
        spacing: 4
        leftPadding: 2
        MaterialIcon {
            name: "bolt"
            size: 18
            color: "#FFB300"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: fastest
            //% "Fastest Server"
            text: qsTrId("node_fastest_server")
            color: Colors.fontColor
            font.pixelSize: 14
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    NodeGlassCard {
        width: parent.width

        AbstractButton {
            id: card
            objectName: "recommendationCard"
            width: parent.width
            height: 72
            padding: 0
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: section.page.choose(section.node.title, section.node.tag)
            Accessible.name: section.node.name ?? ""
            Accessible.description: fastest.text + ", " + delay.text
            FocusRing { gap: -4; cornerRadius: 16 }

            Rectangle {
                id: flagCircle
                width: 44
                height: 44
                radius: 22
                color: Qt.rgba(1, 1, 1, 0.07)
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                CountryFlag {
                    anchors.centerIn: parent
                    code: section.node.source ?? ""
                    size: 24
                }
            }

            Column {
                anchors.left: flagCircle.right
                anchors.leftMargin: 12
                anchors.right: connectPill.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: section.node.name ?? ""
                    color: Colors.fontColor
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Text {
                    id: delay
                    text: (section.node.delay ?? 0) + " ms"
                    color: "#4CD07D"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }

            Rectangle {
                id: connectPill
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: connectText.implicitWidth + 28
                height: 32
                radius: 16
                color: Colors.priColor
                Text {
                    id: connectText
                    anchors.centerIn: parent
                    //% "Connect"
                    text: qsTrId("node_connect")
                    // dark on the accent: white on it reads at barely 2.3:1
                    color: Colors.bgColor
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
            }
        }
    }
}
