import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Orvane

// The root page: the button, the speed line, the node strip and the two corner buttons.
Page {
    id: page
    objectName: "homePage"
    background: null

    HomePageController {
        id: home
        onNoticeRequested: (kind, message) => {
            const dialog = noticeDialog.createObject(page, { kind: kind, message: message })
            dialog.done.connect(k => home.dialogClosed(k))
            dialog.open()
        }
        onUpdatePromptRequested: Shell.showHasNewVersion()
    }
    Component { id: noticeDialog; NoticeDialog {} }

    Component.onCompleted: home.start()
    function refreshStrip() { home.refreshStrip() }
    Connections {
        target: page.Window.window
        function onFrameSwapped() {
            if (!page.firstFrameSeen) {
                page.firstFrameSeen = true
                home.firstFrame()
            }
        }
    }
    property bool firstFrameSeen: false

    Connections {
        target: ConnectionBtn
        function onLoginPageRequested() { page.openPlaceholder("Login") }
        function onVipPageRequested() { page.openPlaceholder("VIP") }
    }

    function openPlaceholder(title) {
        if (page.StackView.view)
            page.StackView.view.push(placeholder, { pageTitle: title })
    }
    Component { id: placeholder; PlaceholderPage {} }

    // 1. background: a diagonal blue-grey wash
    LinearGradient {
        anchors.fill: parent
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#1B2638" }
            GradientStop { position: 0.55; color: "#10172A" }
            GradientStop { position: 1.0; color: ColorUtils.bgColor }
        }
    }

    // 2. calm decoration: drifting light streaks, twinkling dots, breathing glows
    Item {
        id: decoration
        anchors.fill: parent
        property real t: 0
        property real pulse: 1.0
        NumberAnimation on t {
            from: 0; to: 1; duration: 8000
            loops: Animation.Infinite
            running: Shell.animationsRunning
        }
        SequentialAnimation on pulse {
            loops: Animation.Infinite
            running: Shell.animationsRunning
            NumberAnimation { from: 1.0; to: 1.1; duration: 3000; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1.1; to: 1.0; duration: 3000; easing.type: Easing.InOutQuad }
        }
        Repeater {
            model: 3
            Rectangle {
                required property int index
                width: 2
                height: 120
                rotation: 35
                opacity: 0.10
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: ColorUtils.priColor }
                    GradientStop { position: 1; color: "transparent" }
                }
                x: ((decoration.t + index / 3) % 1) * (decoration.width + 200) - 100
                y: 90 + index * 170
            }
        }
        Repeater {
            model: 14
            Rectangle {
                required property int index
                width: 2 + (index % 3)
                height: width
                radius: width / 2
                color: "#FFFFFF"
                x: (index * 97) % decoration.width
                y: (index * 151) % decoration.height
                opacity: 0.12 + 0.25 * Math.abs(Math.sin((decoration.t + index * 0.13) * Math.PI * 2))
            }
        }
        Rectangle {
            width: 260 * decoration.pulse
            height: width
            radius: width / 2
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -20
            color: ColorUtils.priColor
            opacity: 0.06
        }
        Rectangle {
            width: 180 * decoration.pulse
            height: width
            radius: width / 2
            x: -60
            y: parent.height - 220
            color: ColorUtils.secondaryColor
            opacity: 0.07
        }
    }

    // 3. the backdrop drawing
    Image {
        anchors.centerIn: parent
        width: parent.width
        fillMode: Image.PreserveAspectFit
        source: "qrc:/assets/images/home/home_bg.png"
        smooth: true
    }

    // 4./5. corner buttons
    AbstractButton {
        id: vipButton
        objectName: "vipButton"
        x: 12
        y: Shell.topInset
        width: 44
        height: 44
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Image { source: "qrc:/assets/images/vip/vip.png"; fillMode: Image.PreserveAspectFit; smooth: true; mipmap: true }
        onClicked: page.openPlaceholder("VIP")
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
        contentItem: Item {
            Image {
                id: mineGlyph
                anchors.fill: parent
                anchors.margins: 8
                source: "qrc:/assets/images/mine/cusInfo.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                visible: false
            }
            ColorOverlay { anchors.fill: mineGlyph; source: mineGlyph; color: ColorUtils.fontColor }
        }
        onClicked: page.openPlaceholder("Mine")
    }

    // 6. the speed line
    LinkView {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Shell.topInset + 64
        upSpeed: home.upSpeed
        downSpeed: home.downSpeed
    }

    // 7. the connection button
    ConnectionButton {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -10
    }

    // 8. the node strip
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
        const component = Qt.createComponent("qrc:/qt/qml/Orvane/qml/pages/change_proxy/ChangeProxySheet.qml")
        if (component.status !== Component.Ready) {
            openPlaceholder(qsTrId("node_switch"))
            return
        }
        const sheet = component.createObject(page)
        sheet.closed.connect(() => { home.refreshStrip(); sheet.destroy() })
        sheet.loginPageRequested && sheet.loginPageRequested.connect(() => page.openPlaceholder("Login"))
        sheet.vipPageRequested && sheet.vipPageRequested.connect(() => page.openPlaceholder("VIP"))
        sheet.open()
    }
}
