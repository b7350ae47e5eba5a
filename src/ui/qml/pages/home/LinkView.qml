import QtQuick
import Orvane

// The speed line: upload in green, download in blue.
Row {
    id: line
    property string upSpeed
    property string downSpeed
    spacing: 36

    Row {
        spacing: 6
        MaterialIcon { name: "arrow_upward"; size: 18; color: "#4CD07D" }
        Text {
            objectName: "upSpeed"
            text: line.upSpeed
            color: "#4CD07D"
            font.family: "Shabnam"
            font.pixelSize: 16
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Row {
        spacing: 6
        MaterialIcon { name: "arrow_downward"; size: 18; color: "#4A90E2" }
        Text {
            objectName: "downSpeed"
            text: line.downSpeed
            color: "#4A90E2"
            font.family: "Shabnam"
            font.pixelSize: 16
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
