import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Orvane

// The big round button. Its look follows the connection status; a press goes to the controller.
Item {
    id: root
    readonly property string status: ConnectionBtn.status
    readonly property real s: Math.min(0.6 * (root.parent ? root.parent.width : 390), 200)
    width: s
    height: s

    Component.onCompleted: ConnectionBtn.shown = true
    Component.onDestruction: ConnectionBtn.shown = false

    WaterRipple {
        anchors.fill: parent
        visible: root.status === "Started"
        color: "#4384C5"
        period: 1400
        ringCount: 3
    }

    // The idle shimmer: a bright band sweeping across the circle now and then.
    Item {
        id: shimmer
        anchors.fill: parent
        visible: root.status === "Stopped"
        property real v: -2
        Rectangle { id: disc; anchors.fill: parent; radius: width / 2; visible: false }
        LinearGradient {
            anchors.fill: parent
            source: disc
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: Math.max(shimmer.v - 0.3, 0); color: "transparent" }
                GradientStop { position: Math.max(shimmer.v - 0.2, 0); color: Qt.rgba(1, 1, 1, 0.0) }
                GradientStop { position: Math.max(shimmer.v - 0.1, 0); color: Qt.rgba(1, 1, 1, 0.3) }
                GradientStop { position: Math.max(shimmer.v, 0); color: Qt.rgba(1, 1, 1, 0.6) }
                GradientStop { position: Math.min(shimmer.v + 0.1, 1); color: Qt.rgba(1, 1, 1, 0.3) }
                GradientStop { position: Math.min(shimmer.v + 0.2, 1); color: Qt.rgba(1, 1, 1, 0.0) }
                GradientStop { position: Math.min(shimmer.v + 0.3, 1); color: "transparent" }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
        NumberAnimation {
            id: sweep
            target: shimmer
            property: "v"
            from: -2
            to: 2
            duration: 5000
            easing.type: Easing.InOutQuad
            onFinished: shimmer.v = -2
        }
        readonly property bool allowed: root.visible && root.status === "Stopped" && Shell.animationsRunning
        Timer {
            interval: 500
            running: shimmer.allowed
            onTriggered: sweep.restart()
        }
        Timer {
            interval: 3000
            repeat: true
            running: shimmer.allowed
            onTriggered: if (!sweep.running) sweep.restart()
        }
        onAllowedChanged: if (!allowed) { sweep.stop(); shimmer.v = -2 }
    }

    // The button proper.
    AbstractButton {
        id: button
        objectName: "connectButton"
        anchors.centerIn: parent
        padding: 0
        background: null
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        onClicked: ConnectionBtn.press()
        contentItem: Item {
            id: face
            implicitWidth: root.status === "Started" ? 0.35 * root.s
                 : (root.status === "Starting" || root.status === "Stopping") ? 0.3 * root.s
                 : 0.87 * root.s
            implicitHeight: implicitWidth

            ProgressRing {
                anchors.fill: parent
                anchors.margins: 0.1 * root.s * 0.3
                visible: root.status === "Starting" || root.status === "Stopping"
                color: root.status === "Starting" ? "#4384C5" : "#FF9800"
                strokeWidth: 4
            }

            // Started: a small lit disc
            Item {
                anchors.fill: parent
                visible: root.status === "Started"
                DropShadow {
                    anchors.fill: startedDisc
                    source: startedDisc
                    verticalOffset: 5
                    radius: 10
                    spread: 0.3
                    color: Qt.rgba(0.2, 0.8, 0.4, 0.3)
                }
                Rectangle {
                    id: startedDisc
                    anchors.fill: parent
                    radius: width / 2
                    color: ColorUtils.surfaceColor
                    Image {
                        id: startGlyph
                        anchors.fill: parent
                        anchors.margins: 0.1 * root.s
                        source: "qrc:/assets/images/start_btn.png"
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        visible: false
                    }
                    ColorOverlay { anchors.fill: startGlyph; source: startGlyph; color: ColorUtils.priColor }
                }
            }

            // Stopped: the large dial
            Item {
                anchors.fill: parent
                visible: root.status === "Stopped"
                DropShadow {
                    anchors.fill: stoppedDisc
                    source: stoppedDisc
                    horizontalOffset: 1
                    verticalOffset: 1
                    radius: 10
                    spread: 0.25
                    color: ColorUtils.priColor
                }
                Rectangle {
                    id: stoppedDisc
                    anchors.fill: parent
                    radius: width / 2
                    color: ColorUtils.surfaceColor
                    Image {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        anchors.bottomMargin: 20
                        source: "qrc:/assets/images/home/home_btn.png"
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        mipmap: true
                    }
                }
            }
        }
    }

    Text {
        visible: root.status === "Stopped"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 35
        //% "AI Route"
        text: qsTrId("conn_ai_route")
        color: ColorUtils.fontColor
        font.pixelSize: 16
    }
}
