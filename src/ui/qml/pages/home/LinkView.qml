import QtQuick
import Orvane

// The speed line: upload in green, download in blue. Each value has the width of the widest
// speed text, so one changing never moves the other.
Row {
    id: line
    property string upSpeed
    property string downSpeed
    spacing: 36

    TextMetrics {
        id: widest
        font.family: "Shabnam"
        font.pixelSize: 16
        text: "1000.0 KB/s"
    }

    Row {
        spacing: 6
        MaterialIcon { name: "arrow_upward"; size: 18; color: "#4CD07D" }
        Text {
            objectName: "upSpeed"
            width: widest.advanceWidth
            text: line.upSpeed
            color: "#4CD07D"
            font: widest.font
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Row {
        spacing: 6
        MaterialIcon { name: "arrow_downward"; size: 18; color: "#4A90E2" }
        Text {
            objectName: "downSpeed"
            width: widest.advanceWidth
            text: line.downSpeed
            color: "#4A90E2"
            font: widest.font
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
