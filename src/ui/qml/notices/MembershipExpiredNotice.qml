import QtQuick
import QtQuick.Layouts
import Orvane

// The membership has ended: renew now (to the membership page) or later.
NoticeFrame {
    id: notice
    objectName: "membershipExpiredNotice"
    signal renewRequested()

    accent: "#FF6B6B"
    barrierOpacity: 0.5
    decoration: NoticeWaves { color: notice.accent }

    NoticeHeader {
        icon: "warning_amber"
        //% "VIP Expired"
        title: qsTrId("notice_vip_expired_title")
        accent: notice.accent
        cycle: notice.cycle
        onCloseClicked: notice.leave()
    }
    NoticeBox {
        Text {
            Layout.fillWidth: true
            //% "VIP expired. Please renew."
            text: qsTrId("notice_vip_expired_text")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Colors.fontColor
            font.pixelSize: 15
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        NoticeButton {
            objectName: "remindLaterButton"
            //% "Remind me later"
            text: qsTrId("notice_remind_later")
            accent: notice.accent
            outlined: true
            onClicked: notice.leave()
        }
        NoticeButton {
            objectName: "renewButton"
            //% "Renew Now"
            text: qsTrId("notice_renew_now")
            accent: notice.accent
            iconName: "autorenew"
            onClicked: notice.leave(() => notice.renewRequested())
        }
    }
}
