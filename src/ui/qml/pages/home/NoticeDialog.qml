import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// A plain notice: the dedicated notice designs replace it one by one.
Popup {
    id: dialog
    property string kind
    property string message
    signal done(string kind)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 360)
    padding: 24
    modal: true
    closePolicy: kind === "forceOffline" || kind === "welcome" ? Popup.NoAutoClose : Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: dialog.kind === "forceOffline" ? "#B3000000" : "#80000000" }
    background: Rectangle { radius: 18; color: Colors.surfaceColor }
    onClosed: { done(kind); destroy() }

    readonly property var titles: ({
        //% "System Announcement"
        "maintenance": qsTrId("notice_announcement_title"),
        //% "VIP Expired"
        "vipExpired": qsTrId("notice_vip_expired_title"),
        //% "🎉 VIP Activated"
        "openVip": qsTrId("notice_vip_activated"),
        //% "🎉 Trial Activated"
        "trial": qsTrId("notice_trial_activated"),
        //% "🚫 Account Offline"
        "forceOffline": qsTrId("notice_account_offline"),
        //% "Welcome"
        "welcome": qsTrId("notice_welcome_title")
    })
    readonly property var bodies: ({
        //% "VIP expired. Please renew."
        "vipExpired": qsTrId("notice_vip_expired_text"),
        //% "Welcome to VIP!"
        "openVip": qsTrId("notice_welcome_vip"),
        //% "5-min VIP trial started. Enjoy!"
        "trial": qsTrId("notice_trial_text"),
        //% "One-click connect, high speed."
        "welcome": qsTrId("notice_welcome_one_click")
    })

    contentItem: ColumnLayout {
        spacing: 14
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.titles[dialog.kind] || ""
            color: Colors.fontColor
            font.pixelSize: 19
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.message.length > 0 ? dialog.message : (dialog.bodies[dialog.kind] || "")
            color: Colors.secondaryFontColor
            font.pixelSize: 14
        }
        PrimaryButton {
            Layout.fillWidth: true
            //% "Got it"
            text: qsTrId("notice_got_it")
            onClicked: dialog.close()
        }
    }
}
