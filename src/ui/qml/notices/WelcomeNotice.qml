import QtQuick
import QtQuick.Layouts
import Orvane

// The first-launch welcome: what the service offers, a way to the download page, and OK.
// Only its buttons close it, and leaving through any of them means it is never shown again.
NoticeFrame {
    id: notice
    objectName: "welcomeNotice"
    // The user has left the notice through one of its buttons.
    signal acknowledged()

    function leaveForGood() {
        acknowledged()
        leave()
    }

    accent: "#00E5FF"
    barrierOpacity: 0.6
    barrierCloses: false
    decoration: NoticeDots { color: notice.accent }

    NoticeHeader {
        icon: "rocket_launch"
        //% "Welcome"
        title: "🎉 " + qsTrId("notice_welcome_title")
        accent: notice.accent
        cycle: notice.cycle
        onCloseClicked: notice.leaveForGood()
    }
    NoticeBox {
        spacing: 12
        Text {
            Layout.fillWidth: true
            //% "One-click connect, high speed."
            text: qsTrId("notice_welcome_one_click")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: notice.accent
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: -6
            //% "Multi-device, High Speed."
            text: qsTrId("notice_welcome_multi_device")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Colors.secondaryFontColor
            font.pixelSize: 13
        }
        // the devices, by their own names in every language
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: [["phone_iphone", "iOS"], ["android", "Android"], ["desktop_windows", "Windows"],
                        ["laptop_mac", "macOS"], ["tablet_mac", "Tablet"]]
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 4
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 36
                        implicitHeight: 36
                        radius: 18
                        color: Qt.rgba(notice.accent.r, notice.accent.g, notice.accent.b, 0.14)
                        border.width: 1
                        border.color: Qt.rgba(notice.accent.r, notice.accent.g, notice.accent.b, 0.35)
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: modelData[0]
                            size: 19
                            color: notice.accent
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData[1]
                        color: Colors.secondaryFontColor
                        font.pixelSize: 11
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }
        Repeater {
            model: [
                //% "Bank-grade Encryption"
                ["shield", qsTrId("notice_bank_grade_encryption")],
                //% "Global Fast Nodes"
                ["speed", qsTrId("notice_global_fast_nodes")],
                //% "Multi-device Support"
                ["devices", qsTrId("notice_multi_device_support")]
            ]
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                Layout.leftMargin: 8
                spacing: 10
                MaterialIcon {
                    name: modelData[0]
                    size: 20
                    color: notice.accent
                }
                Text {
                    Layout.fillWidth: true
                    text: modelData[1]
                    color: Colors.fontColor
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    // "Download" and "OK" read the same in every language.
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        NoticeButton {
            objectName: "downloadButton"
            text: "Download"
            //% "Download"
            Accessible.name: qsTrId("a11y_download")
            iconName: "download"
            accent: notice.accent
            outlined: true
            onClicked: {
                Shell.openUrl(Shell.downloadUrl())
                notice.leaveForGood()
            }
        }
        NoticeButton {
            objectName: "okButton"
            text: "OK"
            //% "OK"
            Accessible.name: qsTrId("a11y_ok")
            iconName: "play_arrow"
            accent: notice.accent
            onClicked: notice.leaveForGood()
        }
    }
}
