import QtQuick
import QtQuick.Templates as T
import Orvane

// One region: flag, name with its badge, signal bars, delay and load. Tinted when selected.
// One choice of the node list: screen readers hear it as a radio button, checked while it is
// the selection, and its figures as the description.
T.RadioButton {
    id: item
    property string countryCode
    property string name
    property int latency: 58
    property bool isSelected: false
    property color delayColor: "#4CD07D"
    property int signalLevel: 0
    property string badge      // "connected", "fast" or ""
    property string badgeText
    property string loadText
    signal tap()

    implicitHeight: 68
    height: implicitHeight
    padding: 0
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    onClicked: item.tap()

    // the selection decides, never the press: a press asks for a switch that may fail
    autoExclusive: false
    checked: item.isSelected
    onToggled: checked = Qt.binding(() => item.isSelected)
    Accessible.name: item.name
    Accessible.description: item.latency + " ms" + (item.badge !== "" ? ", " + item.badgeText : "")
                            + (item.loadText !== "" ? ", " + item.loadText : "")

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 12
        color: item.isSelected ? Qt.rgba(0.24, 0.48, 1, 0.12) : (item.down ? Qt.rgba(1, 1, 1, 0.05) : "transparent")
    }
    FocusRing { gap: -4; cornerRadius: 16 }

    // the flag in a small circle, ringed and glowing when selected
    Rectangle {
        visible: item.isSelected
        anchors.centerIn: flagCircle
        width: flagCircle.width + 10
        height: width
        radius: width / 2
        color: Qt.rgba(0.31, 0.55, 1, 0.18)
    }
    Rectangle {
        id: flagCircle
        width: 40
        height: 40
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.07)
        border.width: item.isSelected ? 2 : 0
        border.color: "#4F8BFF"
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        CountryFlag {
            anchors.centerIn: parent
            code: item.countryCode
            size: 22
        }
    }

    Column {
        anchors.left: flagCircle.right
        anchors.leftMargin: 12
        anchors.right: check.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Row {
            width: parent.width
            spacing: 8
            Text {
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 8 : 0))
                elide: Text.ElideRight
                text: item.name
                color: Colors.fontColor
                font.pixelSize: 15
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                id: badge
                visible: item.badge !== ""
                width: badgeText.implicitWidth + 12
                height: 18
                radius: 9
                color: item.badge === "connected" ? "#2F6BFF" : Qt.rgba(0.30, 0.82, 0.49, 0.20)
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: item.badgeText
                    color: item.badge === "connected" ? "#FFFFFF" : "#4CD07D"
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }

        Item {
            width: parent.width
            height: 14
            NodeSignalBars {
                id: bars
                level: item.signalLevel
                color: item.delayColor
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
            }
            Text {
                anchors.left: bars.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: item.latency + " ms"
                color: item.delayColor
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: item.loadText
                color: Colors.secondaryFontColor
                font.pixelSize: 11
            }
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
