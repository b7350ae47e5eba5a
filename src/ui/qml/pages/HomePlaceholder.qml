import QtQuick
import QtQuick.Controls
import Orvane

// Stands where the home page goes.
Page {
    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.lighter(ColorUtils.bgColor, 1.6) }
            GradientStop { position: 1.0; color: ColorUtils.bgColor }
        }
    }
    Column {
        anchors.centerIn: parent
        spacing: 10
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Shell.appName
            color: ColorUtils.fontColor
            font.pixelSize: 30
            font.weight: Font.Bold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            //% "CONNECT THE FUTURE"
            text: qsTrId("common_tagline")
            color: ColorUtils.priColor
            font.pixelSize: 13
            font.letterSpacing: 3
        }
    }
}
