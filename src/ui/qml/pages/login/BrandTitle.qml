import QtQuick
import Orvane

// The product name painted light blue to blue, a thin accent line and the tagline.
Column {
    id: brand
    spacing: 10
    readonly property string name: Shell.appName

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.role: Accessible.Heading
        Accessible.name: brand.name
        Repeater {
            model: brand.name.length
            Text {
                required property int index
                text: brand.name.charAt(index)
                // each letter takes its colour from where it sits in the gradient
                color: Qt.rgba(0.49 - 0.35 * index / Math.max(1, brand.name.length - 1),
                               0.83 - 0.33 * index / Math.max(1, brand.name.length - 1), 1.0, 1.0)
                font.pixelSize: 46
                font.weight: Font.Black
                font.italic: true
            }
        }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 56
        height: 3
        radius: 1.5
        color: Colors.priColor
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        //% "CONNECT THE FUTURE"
        text: qsTrId("common_tagline")
        color: Colors.secondaryFontColor
        font.pixelSize: 13
        font.letterSpacing: 3
    }
}
