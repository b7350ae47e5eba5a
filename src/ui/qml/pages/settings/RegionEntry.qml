import QtQuick
import QtQuick.Controls
import Orvane

// One region of the region list: selected (cyan tint, border and glow, a check), under the
// pointer (a faint white fill) or plain. It arrives from 50 pixels below, fading in.
AbstractButton {
    id: entry
    property string code
    property bool selected: false
    property bool pointed: false
    property int duration: 300
    // 0 → 1 on an ease-out-back curve; it overshoots 1 for a moment.
    property real progress: 0
    signal pointerEntered()
    signal pointerExited()

    function arrive() {
        arrival.restart()
    }
    NumberAnimation {
        id: arrival
        target: entry
        property: "progress"
        from: 0
        to: 1
        duration: entry.duration
        easing.type: Easing.OutBack
    }

    readonly property color cyan: "#22D3EE"
    implicitHeight: 72
    opacity: Math.max(0, Math.min(1, progress))
    transform: Translate { y: (1 - entry.progress) * 50 }
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: code === "CN"
          //% "Mainland China"
          ? qsTrId("region_mainland_china")
          //% "Other Regions"
          : qsTrId("region_other")
    Accessible.name: text
    Accessible.role: Accessible.RadioButton
    Accessible.checked: selected
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: hovered ? entry.pointerEntered() : entry.pointerExited()
    }

    background: Item {
        RoundedGlow {
            anchors.fill: parent
            anchors.margins: -reach
            reach: 10
            radius: 16
            color: Qt.rgba(0.13, 0.83, 0.93, 0.25)
            opacity: entry.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }
        Rectangle {
            objectName: "regionEntryBox"
            anchors.fill: parent
            radius: 16
            color: entry.selected ? Qt.rgba(0.13, 0.83, 0.93, 0.14)
                 : entry.pointed ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
            border.width: 1
            border.color: entry.selected ? Qt.rgba(0.13, 0.83, 0.93, 0.8)
                        : entry.pointed ? Qt.rgba(1, 1, 1, 0.10) : "transparent"
            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            Behavior on border.color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }
        FocusRing { control: entry; cornerRadius: 16 }
    }
    contentItem: Item {
        Rectangle {
            id: badge
            x: 14
            width: 40
            height: 40
            radius: 20
            anchors.verticalCenter: parent.verticalCenter
            gradient: Gradient {
                GradientStop { position: 0; color: "#22D3EE" }
                GradientStop { position: 1; color: "#0EA5E9" }
            }
            MaterialIcon {
                anchors.centerIn: parent
                name: entry.code === "CN" ? "location_on" : "public"
                size: 22
                color: "white"
            }
        }
        Column {
            anchors.left: badge.right
            anchors.leftMargin: 14
            anchors.right: check.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: entry.text
                color: entry.selected ? entry.cyan : Colors.fontColor
                font.pixelSize: 16
                font.weight: entry.selected ? Font.Bold : Font.Medium
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                //% "Load suitable local network nodes"
                text: qsTrId("region_load_local_nodes")
                color: Colors.secondaryFontColor
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        MaterialIcon {
            id: check
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            visible: entry.selected
            name: "check_circle"
            size: 22
            color: entry.cyan
        }
    }
}
