import QtQuick
import QtQuick.Controls
import Orvane

// Opens a legal document in the browser as soon as it is made and closes itself at once; the
// bar and the spinner are all anyone may glimpse of it. Open it through the root's
// openLegalDocument(), which puts it above a dialog when a dialog asks for it.
Page {
    id: page
    objectName: "agreementPage"
    property int document: 1
    background: Rectangle { color: Colors.bgColor }

    readonly property var titles: [
        "",
        //% "Terms of Service"
        qsTrId("agree_terms_title"),
        //% "Privacy Policy"
        qsTrId("agree_privacy_policy"),
        //% "Auto-renewal Agreement"
        qsTrId("vip_auto_renewal")
    ]

    TopBar {
        id: bar
        y: Shell.topInset
        width: parent.width
        title: page.titles[page.document] || ""
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: page.visible && Shell.animationsRunning
    }

    Component.onCompleted: Shell.openUrl(Shell.legalUrl(page.document))
    // closes on the next turn of the event loop, once whoever made it has finished placing it
    Timer {
        interval: 0
        running: true
        onTriggered: page.close()
    }
    function close() {
        if (page.StackView.view)
            page.StackView.view.pop(StackView.Immediate)
        else
            page.destroy()
    }
}
