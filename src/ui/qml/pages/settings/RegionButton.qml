import QtQuick
import QtQuick.Controls
import Orvane

// The region setting's small icon button: a rounded square with a cyan border and glow around
// a round badge, a pin for mainland China and a globe elsewhere. Under the pointer the border
// and glow brighten and the button grows a little.
AbstractButton {
    id: button
    property string regionCode: "CN"

    property real hoverAmount: hovered ? 1 : 0
    Behavior on hoverAmount { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    implicitWidth: 44
    implicitHeight: 44
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    scale: 1 + 0.02 * hoverAmount
    //% "Region Selection"
    Accessible.name: qsTrId("settings_region")
    Accessible.role: Accessible.Button
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Item {
        RoundedGlow {
            anchors.fill: parent
            anchors.margins: -reach
            reach: 8
            radius: 12
            color: Qt.rgba(0.0, 0.85, 1.0, 0.18 + 0.22 * button.hoverAmount)
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(0.0, 0.85, 1.0, 0.08 + 0.06 * button.hoverAmount)
            border.width: 1.5
            border.color: Qt.rgba(0.0, 0.85, 1.0, 0.55 + 0.4 * button.hoverAmount)
        }
        FocusRing { control: button; cornerRadius: 12 }
    }
    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 28
            height: 28
            radius: 14
            gradient: Gradient {
                GradientStop { position: 0; color: "#22D3EE" }
                GradientStop { position: 1; color: "#0EA5E9" }
            }
            MaterialIcon {
                anchors.centerIn: parent
                name: button.regionCode === "CN" ? "location_on" : "public"
                size: 17
                color: "white"
            }
        }
    }
}
