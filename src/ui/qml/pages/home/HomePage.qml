import QtQuick
import QtQuick.Controls
import Orvane

// The root page: the button, the speed line, the node strip and the two corner buttons.
Page {
    id: page
    objectName: "homePage"
    background: null

    property bool goingAway: false
    Component.onDestruction: goingAway = true

    HomePageController {
        id: home
        onNoticeRequested: (kind, message, noticeId) => page.openNotice(kind, message, noticeId)
        onUpdatePromptRequested: Shell.showHasNewVersion()
    }

    // What the page opens (the other pages, the node sheet, the notices) is made from its file
    // when first wanted: naming its type here would load it, and everything it uses in turn (the
    // whole application), while the home page is being built.
    function makeFromFile(file, parent, properties) {
        const component = Qt.createComponent(Qt.resolvedUrl(file))
        if (component.status !== Component.Ready) {
            console.warn("cannot make", file, component.errorString())
            return null
        }
        return component.createObject(parent, properties)
    }
    function pushPage(file, properties) {
        if (page.StackView.view)
            page.StackView.view.push(Qt.resolvedUrl(file), properties)
    }

    // The notices, over everything on the page; each breathes with the page's pulse.
    function openNotice(kind, message, noticeId) {
        let file = ""
        let properties = {}
        let breathes = true // the page's pulse and 8-second cycle
        switch (kind) {
        case HomePageController.Announcement:
            file = "AnnouncementNotice.qml"
            properties = { message: message }
            break
        case HomePageController.AccountOffline:
            file = "AccountOfflineNotice.qml"
            properties = { message: message }
            breathes = false // it has an animation of its own
            break
        case HomePageController.MembershipExpired:
            file = "MembershipExpiredNotice.qml"
            break
        case HomePageController.Welcome:
            file = "WelcomeNotice.qml"
            break
        case HomePageController.TrialActivated:
            file = "TrialNotice.qml"
            break
        case HomePageController.MembershipGranted:
            file = "MembershipGrantedNotice.qml"
            break
        }
        const notice = page.makeFromFile("../../notices/" + file, page, properties)
        if (!notice)
            return
        if (breathes) {
            notice.pulse = Qt.binding(() => page.vipPulse)
            if (kind !== HomePageController.TrialActivated) // the trial notice follows the pulse only
                notice.cycle = Qt.binding(() => page.vipCycle)
        }
        if (kind === HomePageController.MembershipExpired)
            notice.renewRequested.connect(() => page.openVipPage(true))
        else if (kind === HomePageController.Welcome)
            notice.acknowledged.connect(() => home.welcomeSeen())
        notice.closed.connect(() => {
            if (!page || page.goingAway) // the window is going, and takes its notices with it
                return
            home.dialogClosed(noticeId)
            notice.destroy()
        })
        notice.open()
    }

    // The page's work (membership check, speeds, notices) starts when it is first shown: the
    // root is built, covered, before start-up has registered every service.
    property bool started: false
    function startWork() {
        if (page.started)
            return
        page.started = true
        home.start()
    }
    Component.onCompleted: if (Shell.rootReady) page.startWork()
    Connections {
        target: Shell
        function onRootReadyChanged() { page.startWork() }
    }
    function refreshStrip() { home.refreshStrip() }
    // The first frame once the page works (notices that came before it listened show then).
    Connections {
        target: page.Window.window
        enabled: !page.firstFrameSeen && page.started // one frame is all it waits for
        function onFrameSwapped() {
            if (!page.firstFrameSeen) {
                page.firstFrameSeen = true
                home.firstFrame()
            }
        }
    }
    property bool firstFrameSeen: false

    Connections {
        target: ConnectionButtonController
        function onLoginPageRequested() { page.openLoginPage() }
        function onVipPageRequested() { page.openVipPage(false) }
    }

    // The membership page; a connection that needs membership opens it without the back button.
    function openVipPage(showBack) { page.pushPage("../vip/VipPage.qml", { showBack: showBack }) }
    function openLoginPage() { page.pushPage("../login/LoginPage.qml", {}) }
    function openMinePage() { page.pushPage("../mine/MinePage.qml", {}) }

    // the wash, the moving decoration and the backdrop drawing. Its cycle and pulse are
    // the ones the notice dialogs breathe with.
    HomeBackdrop {
        id: backdrop
        objectName: "homeBackdrop"
        anchors.fill: parent
    }
    readonly property alias vipCycle: backdrop.cycle
    readonly property alias vipPulse: backdrop.pulse

    // corner buttons
    AbstractButton {
        id: vipButton
        objectName: "vipButton"
        x: 12
        y: Shell.topInset
        width: 44
        height: 44
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        //% "Membership"
        Accessible.name: qsTrId("a11y_membership")
        contentItem: Image {
            source: "qrc:/assets/images/vip/vip.png"
            sourceSize.width: 44 * Screen.devicePixelRatio
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        FocusRing { cornerRadius: 12 }
        onClicked: page.openVipPage(true)
    }
    AbstractButton {
        id: mineButton
        objectName: "mineButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: Shell.topInset
        width: 44
        height: 44
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        //% "Account"
        Accessible.name: qsTrId("a11y_account")
        FocusRing { cornerRadius: 12 }
        contentItem: Item {
            TintedImage {
                anchors.fill: parent
                anchors.margins: 8
                source: "qrc:/assets/images/mine/cusInfo.png"
                color: Colors.fontColor
            }
        }
        onClicked: page.openMinePage()
    }

    // the speed line
    LinkView {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Shell.topInset + 64
        upSpeed: home.upSpeed
        downSpeed: home.downSpeed
    }

    // the connection button
    ConnectionButton {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -10
    }

    // the node strip
    ProxyNodeView {
        id: strip
        objectName: "nodeStrip"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 36
        title: home.stripTitle
        flagCode: home.stripIcon
        onClicked: page.openNodeSheet()
    }

    function openNodeSheet() {
        const sheet = page.makeFromFile("../change_proxy/ChangeProxySheet.qml", page, {})
        if (!sheet)
            return
        // Opened from the keyboard, the keyboard comes back to the strip when the sheet closes.
        const byKeyboard = strip.visualFocus
        sheet.closed.connect(() => {
            if (!page || page.goingAway)
                return
            home.refreshStrip()
            sheet.destroy()
            if (byKeyboard)
                strip.forceActiveFocus(Qt.TabFocusReason)
        })
        sheet.loginPageRequested.connect(() => page.openLoginPage())
        sheet.vipPageRequested.connect(() => page.openVipPage(false))
        sheet.open()
    }
}
