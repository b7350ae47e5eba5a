import QtQuick
import Orvane

// What membership brings: eight tiles, each with its own accent. Not clickable.
Grid {
    id: grid
    columns: width >= 600 ? 4 : 2
    spacing: 10
    readonly property real tileWidth: (width - (columns - 1) * spacing) / columns

    Repeater {
        model: [
            //% "Global Gaming"
            { icon: "sports_esports", title: qsTrId("vip_gaming_title"),
              //% "Ultra-low Latency, Dominate Global"
              subtitle: qsTrId("vip_gaming_subtitle"), accent: "#7C5CFF" },
            //% "Global Wisdom"
            { icon: "school", title: qsTrId("vip_wisdom_title"),
              //% "Direct Line to Ivy League"
              subtitle: qsTrId("vip_wisdom_subtitle"), accent: "#3FA9F5" },
            //% "Global Shopping"
            { icon: "shopping_bag", title: qsTrId("vip_shopping_title"),
              //% "Global Goods, Instant Snatch"
              subtitle: qsTrId("vip_shopping_subtitle"), accent: "#FF7A59" },
            //% "Cloud Collaboration"
            { icon: "work", title: qsTrId("vip_cloud_title"),
              //% "HD Global Meetings, Zero Lag"
              subtitle: qsTrId("vip_cloud_subtitle"), accent: "#2EC4B6" },
            //% "Global Vision"
            { icon: "public", title: qsTrId("vip_vision_title"),
              //% "Sync Silicon Valley Trends"
              subtitle: qsTrId("vip_vision_subtitle"), accent: "#4CAF50" },
            //% "Streaming Boost"
            { icon: "movie", title: qsTrId("vip_streaming_title"),
              //% "Instant 4K/8K, Immersive"
              subtitle: qsTrId("vip_streaming_subtitle"), accent: "#E91E63" },
            //% "Global Roaming"
            { icon: "flight_takeoff", title: qsTrId("vip_roaming_title"),
              //% "Borderless Digital Life"
              subtitle: qsTrId("vip_roaming_subtitle"), accent: "#FFB300" },
            //% "Encrypted Channel"
            { icon: "shield", title: qsTrId("vip_encrypted_title"),
              //% "Quantum Encryption, Total Privacy"
              subtitle: qsTrId("vip_encrypted_subtitle"), accent: "#00BCD4" }
        ]
        delegate: Rectangle {
            required property var modelData
            width: grid.tileWidth
            height: 64
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.05)
            border.color: Qt.rgba(1, 1, 1, 0.08)
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.title + ", " + modelData.subtitle
            Rectangle {
                id: iconBox
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 10
                color: "transparent"
                // the tile's own accent, faint behind its icon
                Rectangle { anchors.fill: parent; radius: 10; color: modelData.accent; opacity: 0.18 }
                MaterialIcon { anchors.centerIn: parent; name: modelData.icon; size: 20; color: modelData.accent }
            }
            Column {
                anchors.left: iconBox.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: modelData.title
                    color: Colors.fontColor
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    text: modelData.subtitle
                    color: Colors.secondaryFontColor
                    font.pixelSize: 10
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
