import QtQuick
import QtQuick.Controls
import Orvane

// Node selection as a bottom sheet over the home page. The home page creates it, calls open()
// and rebuilds its strip on closed(). A fresh NodeSheetController serves each opening; it is
// handed back (dispose) on close and finishes any switch still under way on its own.
Popup {
    id: sheet
    objectName: "changeProxySheet"

    signal loginPageRequested()
    signal vipPageRequested()

    // The page logic of the current opening (null while closed).
    property NodeSheetController controller: null
    // The opening controller: 0 closed … 1 open, linear; the curves below shape it.
    property real progress: 0
    readonly property real slide: 1 - elasticOut(progress)
    readonly property real fade: easeOut(progress)
    // How far the user has pulled the sheet down by its handle.
    property real dragOffset: 0
    readonly property real windowHeight: parent ? parent.height : 670
    // the panel's colours from the top down to its middle (it ends in the page's background)
    readonly property color panelTopColor: "#151D2E"
    readonly property color panelMiddleColor: "#0E1424"

    parent: Overlay.overlay
    modal: true
    dim: true
    // takes the keyboard when it opens: Tab walks its controls, Esc closes it
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    x: 0
    y: windowHeight - height
    width: parent ? parent.width : 390
    height: windowHeight * 0.9
    padding: 0
    background: null
    enter: Transition {}
    exit: Transition {}
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.6) }

    // Elastic-out with a period of 0.4: a spring that overshoots and settles.
    function elasticOut(t) {
        if (t <= 0)
            return 0
        if (t >= 1)
            return 1
        const period = 0.4
        return Math.pow(2, -10 * t) * Math.sin((t - period / 4) * 2 * Math.PI / period) + 1
    }
    // The standard ease-out, cubic-bezier(0, 0, 0.58, 1), solved for x by bisection.
    function easeOut(t) {
        if (t <= 0)
            return 0
        if (t >= 1)
            return 1
        let lo = 0, hi = 1, u = t
        for (let i = 0; i < 24; ++i) {
            u = (lo + hi) / 2
            const x = 3 * (1 - u) * u * u * 0.58 + u * u * u
            if (x < t)
                lo = u
            else
                hi = u
        }
        return 3 * (1 - u) * u * u + u * u * u
    }

    NumberAnimation {
        id: forward
        target: sheet
        property: "progress"
        to: 1
        duration: 500 * (1 - sheet.progress)
    }
    SequentialAnimation {
        id: backward
        NumberAnimation {
            target: sheet
            property: "progress"
            to: 0
            duration: 500 * sheet.progress
        }
        ScriptAction { script: if (sheet.opened) sheet.close() }
    }

    // The back button: the spring played backwards, then the sheet closes.
    function _closeDialog() {
        forward.stop()
        backward.start()
    }

    onAboutToShow: {
        controller = controllerFactory.createObject(null)
        controller.loginPageRequested.connect(sheet.loginPageRequested)
        controller.vipPageRequested.connect(sheet.vipPageRequested)
        dragOffset = 0
        progress = 0
        content.active = true
        forward.start()
        controller.initState()
    }
    onClosed: release()
    Component.onDestruction: release()

    function release() {
        forward.stop()
        backward.stop()
        const page = controller
        content.active = false
        controller = null
        if (page)
            page.dispose()
    }

    Component {
        id: controllerFactory
        NodeSheetController {}
    }

    contentItem: Item {
        id: frame

        Loader {
            id: content
            active: false
            width: frame.width
            height: frame.height
            opacity: sheet.fade
            transform: Translate { y: sheet.slide * sheet.windowHeight + sheet.dragOffset }
            sourceComponent: Item {
                id: panel
                readonly property NodeSheetController page: sheet.controller

                // the dark panel, rounded at the top; it runs on below the window so the
                // spring's overshoot never shows a gap
                Rectangle {
                    id: panelBackground
                    anchors.fill: parent
                    anchors.bottomMargin: -sheet.windowHeight * 0.4
                    radius: 24
                    clip: true
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: sheet.panelTopColor }
                        GradientStop { position: 0.45; color: sheet.panelMiddleColor }
                        GradientStop { position: 1.0; color: Colors.bgColor }
                    }
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.06)

                    // calm decoration: two soft glows that never move
                    Canvas {
                        anchors.fill: parent
                        onWidthChanged: requestPaint()
                        onHeightChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            const glow = (x, y, r, colour) => {
                                const g = ctx.createRadialGradient(x, y, 0, x, y, r)
                                g.addColorStop(0, colour)
                                g.addColorStop(1, "transparent")
                                ctx.fillStyle = g
                                ctx.fillRect(x - r, y - r, 2 * r, 2 * r)
                            }
                            glow(40, 240, 200, Qt.rgba(0.24, 0.48, 1, 0.10))
                            glow(width - 30, 470, 180, Qt.rgba(0.56, 0.36, 1, 0.08))
                        }
                    }
                }

                // the drag handle; pulling it (or the header) down closes the sheet
                Rectangle {
                    id: handle
                    width: 40
                    height: 4
                    radius: 2
                    color: Qt.rgba(1, 1, 1, 0.25)
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: 10
                }
                Item {
                    id: grip
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    height: header.y + header.height
                    DragHandler {
                        target: null
                        xAxis.enabled: false
                        onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
                        onActiveChanged: {
                            if (active)
                                return
                            if (sheet.dragOffset > 80)
                                sheet.close()
                            else
                                sheet.dragOffset = 0
                        }
                    }
                }

                PremiumHeader {
                    id: header
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: handle.bottom
                    // below the window-button strip; the sheet normally starts under it already
                    anchors.topMargin: 6 + Math.max(0, Shell.topInset - sheet.y)
                    onBack: sheet._closeDialog()
                    onRefresh: panel.page.refresh()
                }

                // the node list, or a spinner while it loads
                ProgressRing {
                    objectName: "nodeSpinner"
                    visible: panel.page !== null && panel.page.loading
                    width: 36
                    height: 36
                    color: Colors.priColor
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: header.y + header.height + (parent.height - header.y - header.height - height) / 2
                }

                Flickable {
                    id: list
                    objectName: "nodeList"
                    visible: panel.page !== null && !panel.page.loading
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: header.bottom
                    anchors.topMargin: 8
                    anchors.bottom: parent.bottom
                    clip: true
                    contentWidth: width
                    contentHeight: sections.implicitHeight + 28
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    function holds(item) {
                        for (let up = item; up; up = up.parent) {
                            if (up === list.contentItem)
                                return true
                        }
                        return false
                    }
                    // The row that has the keyboard focus scrolls into view.
                    Connections {
                        target: list.Window.window
                        function onActiveFocusItemChanged() {
                            const item = list.Window.activeFocusItem
                            if (!item || !list.holds(item))
                                return
                            const top = item.mapToItem(list.contentItem, 0, 0).y - 8
                            const bottom = top + item.height + 16
                            if (top < list.contentY)
                                list.contentY = Math.max(0, top)
                            else if (bottom > list.contentY + list.height)
                                list.contentY = Math.min(list.contentHeight - list.height, bottom - list.height)
                        }
                    }
                    // Up and down move the keyboard from row to row.
                    function step(forward) {
                        const from = list.Window.activeFocusItem
                        const to = from ? from.nextItemInFocusChain(forward) : null
                        if (to && list.holds(to))
                            to.forceActiveFocus(Qt.TabFocusReason)
                    }

                    Column {
                        id: sections
                        x: 16
                        width: list.width - 32
                        Keys.onUpPressed: list.step(false)
                        Keys.onDownPressed: list.step(true)

                        RecommendationSection {
                            width: parent.width
                            page: panel.page
                            visible: panel.page !== null && panel.page.hasRecommendation
                        }
                        Item {
                            width: 1
                            height: 18
                            visible: panel.page !== null && panel.page.hasRecommendation
                        }

                        NodeGlassCard {
                            width: parent.width
                            AutoConnectItem {
                                objectName: "autoConnectItem"
                                width: parent.width
                                isSelected: panel.page !== null && panel.page.autoSelected
                                //% "Auto Connect"
                                onTap: panel.page.choose(qsTrId("node_auto_connect_title"), panel.page.automaticTag)
                            }
                        }

                        // one row per region; a group's first row carries its caption and the
                        // rows of a group together draw one frosted card
                        Repeater {
                            model: panel.page ? panel.page.rows : null
                            delegate: Column {
                                id: row
                                required property string source
                                required property string title
                                required property string tag
                                required property string name
                                required property string caption
                                required property bool groupStart
                                required property bool groupEnd
                                required property int latency
                                required property bool selected
                                required property color delayColor
                                required property int signalLevel
                                required property string badge
                                required property string badgeText
                                required property string loadText
                                width: sections.width
                                topPadding: groupStart ? 18 : 0
                                spacing: 8
                                Text {
                                    visible: row.groupStart
                                    leftPadding: 4
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: row.caption
                                    color: Colors.secondaryFontColor
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                }
                                NodeGlassCard {
                                    width: parent.width
                                    openTop: !row.groupStart
                                    openBottom: !row.groupEnd
                                    PremiumNodeItem {
                                        objectName: "nodeRow_" + row.source
                                        width: parent.width
                                        countryCode: row.source
                                        name: row.name
                                        latency: row.latency
                                        isSelected: row.selected
                                        delayColor: row.delayColor
                                        signalLevel: row.signalLevel
                                        badge: row.badge
                                        badgeText: row.badgeText
                                        loadText: row.loadText
                                        onTap: panel.page.choose(row.title, row.tag)
                                    }
                                    Rectangle {
                                        visible: !row.groupEnd
                                        x: 68
                                        width: parent.width - 84
                                        height: 1
                                        color: Qt.rgba(1, 1, 1, 0.06)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
