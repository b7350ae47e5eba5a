import QtQuick
import QtQuick.Layouts
import Orvane

// A membership has been granted: the privileges it brings.
NoticeFrame {
    id: notice
    objectName: "membershipGrantedNotice"

    accent: "#FFD700"
    barrierOpacity: 0.6
    decoration: NoticeSparkles { color: notice.accent }

    // the crown: a soft glow that breathes with the pulse around a gold badge that swings
    Item {
        Layout.fillWidth: true
        implicitHeight: 84
        GradientFill {
            width: 104
            height: width
            anchors.centerIn: badge
            circle: true
            radial: true
            scale: notice.pulse
            stops: [0, Qt.rgba(1, 0.84, 0, 0.45), 0.55, Qt.rgba(1, 0.84, 0, 0.12), 1, "transparent"]
        }
        Rectangle {
            id: badge
            anchors.centerIn: parent
            width: 64
            height: 64
            radius: 32
            scale: 1 + 0.1 * Math.sin(2 * Math.PI * notice.cycle)
            gradient: Gradient {
                GradientStop { position: 0; color: "#FFE45C" }
                GradientStop { position: 1; color: "#E0A800" }
            }
            MaterialIcon {
                anchors.centerIn: parent
                name: "workspace_premium"
                size: 36
                color: "#FFFFFF"
            }
        }
        NoticeCloseButton {
            anchors.right: parent.right
            anchors.top: parent.top
            onClicked: notice.leave()
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: -6
        spacing: 4
        NoticeTitle {
            objectName: "noticeTitle"
            Layout.fillWidth: true
            //% "🎉 VIP Activated"
            title: qsTrId("notice_vip_activated")
            centred: true
            color: notice.accent
            pixelSize: 20
        }
        Text {
            Layout.fillWidth: true
            //% "Welcome to VIP!"
            text: qsTrId("notice_welcome_vip")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Colors.secondaryFontColor
            font.pixelSize: 14
        }
    }
    NoticeBox {
        spacing: 10
        Repeater {
            model: [
                //% "High Speed"
                ["⚡", qsTrId("notice_high_speed")],
                //% "Global Access"
                ["🌍", qsTrId("notice_global_access")],
                //% "Exclusive Security"
                ["🛡️", qsTrId("notice_exclusive_security")],
                //% "VIP Badge"
                ["👑", qsTrId("notice_vip_badge")]
            ]
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    implicitWidth: 32
                    implicitHeight: 32
                    radius: 16
                    color: Qt.rgba(1, 0.84, 0, 0.14)
                    Text {
                        anchors.centerIn: parent
                        text: modelData[0]
                        font.family: "Noto Color Emoji"
                        font.pixelSize: 16
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: modelData[1]
                    color: Colors.fontColor
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                MaterialIcon {
                    name: "check_circle"
                    size: 20
                    color: notice.accent
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        NoticeButton {
            objectName: "laterButton"
            //% "Later"
            text: qsTrId("notice_later")
            accent: notice.accent
            outlined: true
            onClicked: notice.leave()
        }
        NoticeButton {
            objectName: "experienceNowButton"
            //% "Experience Now"
            text: qsTrId("notice_experience_now")
            accent: notice.accent
            onClicked: notice.leave()
        }
    }
}
