import QtQuick
import QtQuick.Controls
import Orvane

// The VPN-mode sheet rising from the bottom: one row per mode, the current one marked. Its
// texts are fixed Chinese in every language. A row closes the sheet, then announces its mode.
Popup {
    id: sheet
    property var modes: []            // ["tun", "mixed"]
    property var labels: []           // per mode
    property var descriptions: []     // per mode
    property string currentMode: "tun"
    property string pendingMode: ""
    signal modeChosen(string mode)

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    // 0 below the window, 1 fully risen
    property real rise: 0
    y: parent.height - implicitHeight * rise
    height: implicitHeight
    // below the window while it rises: not pushed back inside
    margins: -1
    width: Math.min(parent.width, 600)
    padding: 20
    bottomPadding: 28
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

    enter: Transition {
        NumberAnimation { property: "rise"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "rise"; to: 0; duration: 200; easing.type: Easing.InCubic }
    }
    onClosed: {
        if (pendingMode !== "") {
            const mode = pendingMode
            pendingMode = ""
            modeChosen(mode)
        }
    }

    background: Rectangle {
        color: "#151C2C"
        radius: 22
        // square lower corners: the sheet sits on the window's bottom edge
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 22; color: parent.color }
    }

    contentItem: Column {
        objectName: "vpnModeSheet"
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.2)
        }
        Text {
            width: parent.width
            text: "选择 VPN 模式"
            color: Colors.fontColor
            font.pixelSize: 17
            font.weight: Font.DemiBold
            topPadding: 6
            bottomPadding: 6
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Repeater {
            model: sheet.modes
            AbstractButton {
                id: choice
                required property string modelData
                required property int index
                readonly property bool current: modelData === sheet.currentMode
                objectName: "vpnMode_" + modelData
                width: parent.width
                implicitHeight: Math.max(64, lines.implicitHeight + 24)
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                text: sheet.labels[index] || ""
                Accessible.name: text
                Accessible.description: sheet.descriptions[index] || ""
                Accessible.role: Accessible.RadioButton
                Accessible.checked: current
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: {
                    sheet.pendingMode = modelData
                    sheet.close()
                }
                background: Rectangle {
                    radius: 14
                    color: choice.current ? Qt.rgba(0.23, 0.51, 0.96, 0.12)
                         : Qt.rgba(1, 1, 1, choice.hovered || choice.down ? 0.06 : 0.03)
                    border.width: 1
                    border.color: choice.current ? Qt.rgba(0.23, 0.51, 0.96, 0.6) : Qt.rgba(1, 1, 1, 0.06)
                    FocusRing { control: choice; cornerRadius: 14 }
                }
                contentItem: Item {
                    MaterialIcon {
                        id: radio
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: choice.current ? "radio_button_checked" : "radio_button_unchecked"
                        size: 22
                        color: choice.current ? "#3B82F6" : Colors.secondaryFontColor
                    }
                    Column {
                        id: lines
                        anchors.left: radio.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Text {
                            width: parent.width
                            text: choice.text
                            color: Colors.fontColor
                            font.pixelSize: 15
                            font.weight: Font.Medium
                        }
                        Text {
                            width: parent.width
                            text: sheet.descriptions[choice.index] || ""
                            color: Colors.secondaryFontColor
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
