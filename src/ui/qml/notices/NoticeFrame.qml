import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The card every notice sits on: dark and rounded, with a border and a glow in the notice's
// accent that breathe with the home page's pulse. It springs in when opened; left through one
// of its buttons (leave()) it plays the entrance backwards before it closes, while a tap on
// the barrier, where allowed, removes it at once.
Popup {
    id: frame

    property color accent: "#00D4FF"
    // The home page's breathing pulse (about 1.0 to 1.1) and its 8-second cycle (0 to 1).
    property real pulse: 1.0
    property real cycle: 0
    property real barrierOpacity: 0.5
    property bool barrierCloses: true
    // The card's colours from its top-left corner to its bottom-right one.
    property color cardStartColor: "#1C2740"
    property color cardEndColor: "#0E1424"
    // Drawn over the card, behind the content.
    property Component decoration: null
    default property alias content: body.data

    // 0 before the entrance, 1 once it is done; leaving runs it back to 0.
    property real progress: 0
    readonly property bool settled: progress === 1 && !leaving
    property bool leaving: false
    property var afterLeaving: null

    // The entrance's curves: an elastic spring for the size, ease-in-out for the fade.
    function elasticOut(t) {
        if (t <= 0)
            return 0
        if (t >= 1)
            return 1
        const period = 0.4
        return Math.pow(2, -10 * t) * Math.sin((t - period / 4) * 2 * Math.PI / period) + 1
    }
    function easeInOut(t) {
        return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2
    }

    // Plays the entrance backwards, then closes; `then` runs once the card is gone.
    function leave(then) {
        if (leaving)
            return
        leaving = true
        afterLeaving = then || null
        motion.stop()
        motion.from = progress
        motion.to = 0
        motion.duration = 800 * progress
        motion.start()
    }

    NumberAnimation {
        id: motion
        target: frame
        property: "progress"
        onFinished: {
            if (!frame.leaving)
                return
            frame.close()
            const next = frame.afterLeaving
            if (next)
                next()
        }
    }
    onAboutToShow: {
        motion.from = 0
        motion.to = 1
        motion.duration = 800
        motion.start()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 400) - 32)
    padding: 0
    modal: true
    // takes the keyboard when it opens: Tab walks its buttons, and Esc closes it where a tap
    // on the barrier may
    focus: true
    closePolicy: barrierCloses ? Popup.CloseOnPressOutside | Popup.CloseOnEscape : Popup.NoAutoClose
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, frame.barrierOpacity) }
    background: null

    // Only the card moves and fades, never the barrier: the window around it is not redrawn.
    contentItem: Item {
        id: card
        implicitHeight: body.implicitHeight + 2 * 20
        scale: 0.3 + 0.7 * frame.elasticOut(frame.progress)
        opacity: frame.easeInOut(frame.progress)

        RoundedGlow {
            objectName: "noticeGlow"
            anchors.fill: parent
            anchors.margins: -reach
            reach: 16
            radius: 22
            color: frame.accent
            opacity: 0.3 * frame.pulse
        }
        // painted once and then only copied, however often the border and glow change
        GradientFill {
            anchors.fill: parent
            radius: 22
            stops: [0, frame.cardStartColor, 1, frame.cardEndColor]
        }
        Loader {
            anchors.fill: parent
            sourceComponent: frame.decoration
        }
        Rectangle {
            objectName: "noticeBorder"
            anchors.fill: parent
            radius: 22
            color: "transparent"
            border.width: 1.5
            border.color: frame.accent
            opacity: 0.4 * frame.pulse
        }
        ColumnLayout {
            id: body
            anchors.fill: parent
            anchors.margins: 20
            spacing: 16
        }
    }
}
