import QtQuick
import QtQuick.Layouts
import Orvane

// The server's announcement.
NoticeFrame {
    id: notice
    objectName: "announcementNotice"
    property string message

    accent: "#00D4FF"
    barrierOpacity: 0.5

    NoticeHeader {
        icon: "campaign"
        //% "System Announcement"
        title: qsTrId("notice_announcement_title")
        accent: notice.accent
        cycle: notice.cycle
        onCloseClicked: notice.leave()
    }
    NoticeBox {
        NoticeMessage { text: notice.message }
    }
    NoticeButton {
        objectName: "gotItButton"
        //% "Got it"
        text: qsTrId("notice_got_it")
        accent: notice.accent
        outlined: true
        onClicked: notice.leave()
    }
}
