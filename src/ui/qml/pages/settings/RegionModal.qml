import QtQuick
import QtQuick.Controls
import Orvane

// The region list over the whole window: a dimmed, blurred barrier that closes it, a panel
// sliding up with a header and one entry per region, the entries arriving one after the other.
// A choice is drawn selected for a moment, then announced and the modal closes; closing it any
// other way changes nothing.
Popup {
    id: modal
    // What the window is blurred from.
    property Item blurSource: null
    // The region the modal opened with; the one drawn selected follows the user's choice.
    property string currentCode: "CN"
    property string selectedCode: currentCode
    property string hoveredCode: ""
    signal regionChosen(string code)

    function show(code) {
        modal.currentCode = code
        modal.selectedCode = code
        modal.hoveredCode = ""
        modal.open()
    }

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    width: Math.min(parent.width - 32, 400)
    height: Math.min(parent.height - 48, 600, implicitHeight)
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Item {
        //% "Region Selection"
        Accessible.name: qsTrId("settings_region")
        Backdrop {
            anchors.fill: parent
            sourceItem: modal.blurSource
            radius: 24
        }
        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.5) }
    }

    // slides up from one full height below while fading in
    enter: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "y"
                from: (modal.parent.height - modal.height) / 2 + modal.height
                to: (modal.parent.height - modal.height) / 2
                duration: 300
                easing.type: Easing.OutCubic
            }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 150 }
    }

    onOpened: {
        for (let i = 0; i < entries.count; ++i)
            (entries.itemAt(i) as RegionEntry).progress = 0
        stagger.next = 0
        stagger.restart()
    }
    // the entries arrive 50 ms apart, each on its own curve
    Timer {
        id: stagger
        property int next: 0
        interval: 50
        repeat: true
        onTriggered: {
            if (next >= entries.count) {
                stop()
                return
            }
            (entries.itemAt(next) as RegionEntry).arrive()
            next += 1
        }
    }
    Timer {
        id: announce
        interval: 200
        onTriggered: {
            modal.regionChosen(modal.selectedCode)
            modal.close()
        }
    }

    background: Rectangle {
        radius: 24
        color: "#F2121A2B"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    contentItem: Column {
        objectName: "regionModal"
        padding: 20
        spacing: 16

        // header
        Item {
            width: parent.width - 40
            height: Math.max(heading.implicitHeight, 40)
            Rectangle {
                id: globe
                width: 40
                height: 40
                radius: 12
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(0.13, 0.83, 0.93, 0.14)
                MaterialIcon { anchors.centerIn: parent; name: "public"; size: 22; color: "#22D3EE" }
            }
            Column {
                id: heading
                anchors.left: globe.right
                anchors.leftMargin: 12
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    width: parent.width
                    //% "Select Region"
                    text: qsTrId("region_select_title")
                    color: Colors.fontColor
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    //% "Select the most suitable server region"
                    text: qsTrId("region_select_subtitle")
                    color: Colors.secondaryFontColor
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
            AbstractButton {
                id: closeButton
                objectName: "regionModalClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                focusPolicy: Qt.StrongFocus
                //% "Dismiss"
                Accessible.name: qsTrId("a11y_dismiss")
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: 16
                    color: Qt.rgba(1, 1, 1, closeButton.hovered || closeButton.down ? 0.12 : 0.06)
                    FocusRing { control: closeButton; cornerRadius: 16 }
                }
                contentItem: MaterialIcon { name: "close"; size: 18; color: Colors.fontColor }
                onClicked: modal.close()
            }
        }

        Repeater {
            id: entries
            model: ["CN", "OTHER"]
            RegionEntry {
                required property string modelData
                required property int index
                objectName: "regionEntry" + modelData
                width: modal.width - 40
                code: modelData
                duration: 300 + 50 * index
                selected: modal.selectedCode === modelData
                pointed: modal.hoveredCode === modelData
                onPointerEntered: modal.hoveredCode = modelData
                onPointerExited: {
                    if (modal.hoveredCode === modelData)
                        modal.hoveredCode = ""
                }
                onClicked: {
                    if (announce.running)
                        return
                    modal.selectedCode = modelData
                    announce.start()
                }
            }
        }
    }
}
