import QtQuick
import QtQuick.Layouts
import Orvane

// The provider's free trial has started.
NoticeFrame {
    id: notice
    objectName: "trialNotice"

    accent: "#00E5FF"
    barrierOpacity: 0.5

    NoticeHeader {
        //% "🎉 Trial Activated"
        title: qsTrId("notice_trial_activated")
        accent: notice.accent
        onCloseClicked: notice.leave()
    }
    NoticeBox {
        Text {
            Layout.fillWidth: true
            //% "5-min VIP trial started. Enjoy!"
            text: qsTrId("notice_trial_text")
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
            objectName: "trialCancelButton"
            //% "Cancel"
            text: qsTrId("common_cancel")
            accent: notice.accent
            outlined: true
            onClicked: notice.leave()
        }
        NoticeButton {
            objectName: "trialConfirmButton"
            //% "Confirm"
            text: qsTrId("common_confirm")
            accent: notice.accent
            onClicked: notice.leave()
        }
    }
}
