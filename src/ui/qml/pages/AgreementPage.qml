import QtQuick
import QtQuick.Controls
import Orvane

// Opens a legal document in the browser and closes itself at once.
Page {
    id: page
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

    StackView.onActivated: {
        Shell.openUrl(Shell.legalUrl(page.document))
        if (StackView.view)
            StackView.view.pop()
    }
}
