import QtQuick
import QtQuick.Controls
import Orvane

// The application-wide spinner and toasts. It sits above every page and dialog and never
// takes input: the screen below stays usable.
Item {
    id: overlay
    parent: Overlay.overlay
    anchors.fill: parent
    z: 100000

    property string spinnerText
    property bool spinning: false

    Connections {
        target: Shell
        function onSpinnerRequested(text) {
            overlay.spinnerText = text
            overlay.spinning = true
            toast.hide() // one message at a time: the spinner replaces a toast still showing
        }
        function onDismissRequested() { overlay.spinning = false }
        function onToastRequested(kind, text) {
            overlay.spinning = false
            toast.show(kind, text)
        }
    }

    Rectangle {
        id: spinnerBox
        visible: overlay.spinning
        anchors.centerIn: parent
        width: Math.max(Shell.indicatorSize + 40, label.implicitWidth + 32)
        height: Shell.indicatorSize + (label.text ? label.implicitHeight + 44 : 40)
        radius: Shell.overlayRadius
        color: "#E6151B2A"

        // a ring of fading dots
        Item {
            id: dots
            width: Shell.indicatorSize
            height: width
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 20
            property int lead: 0
            Timer {
                interval: 90
                repeat: true
                running: overlay.spinning && Shell.animationsRunning
                onTriggered: dots.lead = (dots.lead + 1) % 12
            }
            Repeater {
                model: 12
                Rectangle {
                    required property int index
                    width: dots.width * 0.16
                    height: width
                    radius: width / 2
                    color: "#FFFFFF"
                    opacity: 1 - ((dots.lead - index + 12) % 12) / 12
                    x: dots.width / 2 - width / 2 + Math.sin(index * Math.PI / 6) * (dots.width / 2 - width / 2)
                    y: dots.height / 2 - height / 2 - Math.cos(index * Math.PI / 6) * (dots.height / 2 - height / 2)
                }
            }
        }
        Text {
            id: label
            text: overlay.spinnerText
            visible: text.length > 0
            color: "#FFFFFF"
            font.pixelSize: 14
            anchors.top: dots.bottom
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    Rectangle {
        id: toast
        objectName: "toast"
        property int kind: 0
        property alias text: toastText.text
        visible: opacity > 0
        opacity: 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(parent.width - 60, toastRow.implicitWidth + 36)
        height: toastRow.implicitHeight + 26
        radius: Shell.overlayRadius
        color: "#E6151B2A"

        function show(kind, text) {
            toast.kind = kind
            toast.text = text
            toast.opacity = 1
            hideTimer.restart()
        }
        function hide() {
            hideTimer.stop()
            toast.opacity = 0
        }

        Behavior on opacity { NumberAnimation { duration: 160 } }
        Timer {
            id: hideTimer
            interval: Shell.toastMs
            onTriggered: toast.opacity = 0
        }

        Row {
            id: toastRow
            anchors.centerIn: parent
            spacing: 8
            MaterialIcon {
                visible: toast.kind !== 0
                name: toast.kind === 1 ? "check_circle" : toast.kind === 3 ? "error" : "info"
                color: toast.kind === 1 ? "#4CD07D" : toast.kind === 3 ? "#FF6B6B" : Colors.priColor
                size: 20
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: toastText
                width: Math.min(implicitWidth, overlay.width - 120)
                wrapMode: Text.Wrap
                color: "#FFFFFF"
                font.pixelSize: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
