import QtQuick
import QtQuick.Layouts
import Orvane

// The server has signed this device out. It cannot be dismissed: only "Got it" closes it.
// Its waves, dots and badge move on a 2-second cycle of their own, and its glow breathes
// harder (0.8 to 1.2) than the other notices'.
NoticeFrame {
    id: notice
    objectName: "accountOfflineNotice"
    property string message
    property real offlineCycle: 0

    accent: "#FF4444"
    barrierOpacity: 0.7
    barrierCloses: false
    cardStartColor: "#2C151B"
    cardEndColor: "#170A0E"
    decoration: NoticeWaves {
        color: notice.accent
        phase: notice.offlineCycle
    }

    // A dozen steps a second move the waves smoothly enough; the pulse that the whole card's
    // border and glow follow changes in coarse steps, so the card is redrawn only a few times
    // every cycle.
    Timer {
        interval: 80
        repeat: true
        triggeredOnStart: true
        running: notice.visible && Shell.animationsRunning
        onTriggered: {
            const t = (Date.now() % 2000) / 2000
            notice.offlineCycle = t
            notice.pulse = 0.8 + Math.round(4 * notice.easeInOut(t)) / 10
        }
    }

    NoticeHeader {
        icon: "logout"
        //% "🚫 Account Offline"
        title: qsTrId("notice_account_offline")
        accent: notice.accent
        cycle: notice.offlineCycle
        closable: false
    }
    NoticeBox {
        NoticeMessage { text: notice.message }
    }
    NoticeButton {
        objectName: "gotItButton"
        //% "Got it"
        text: qsTrId("notice_got_it")
        accent: notice.accent
        onClicked: notice.leave()
    }
}
