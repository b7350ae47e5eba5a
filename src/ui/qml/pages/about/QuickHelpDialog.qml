import QtQuick
import QtQuick.Controls
import Orvane

// A quick-help topic: its title and text on a dark card over the blurred window, and a "CLOSE"
// button at the lower right. It opens with a fade and a slight overshooting scale; a press
// outside closes it too.
Popup {
    id: dialog
    property Item blurSource: null
    property string title
    property string message

    function show(title, message) {
        dialog.title = title
        dialog.message = message
        dialog.open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 420)
    padding: 22
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Item {
        Backdrop {
            anchors.fill: parent
            sourceItem: dialog.blurSource
            radius: 24
        }
        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.45) }
    }
    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
            NumberAnimation { property: "scale"; from: 0.85; to: 1; duration: 300; easing.type: Easing.OutBack }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 150 }
    }

    background: Rectangle {
        radius: 20
        color: "#F2141B2D"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.10)
    }

    contentItem: Column {
        objectName: "quickHelpDialog"
        spacing: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        Text {
            width: parent.width
            text: dialog.title
            color: Colors.fontColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: dialog.message
            color: Colors.secondaryFontColor
            font.pixelSize: 14
            lineHeight: 1.3
            wrapMode: Text.Wrap
        }
        Item {
            width: parent.width
            height: closeButton.implicitHeight
            Button {
                id: closeButton
                objectName: "quickHelpClose"
                anchors.right: parent.right
                flat: true
                focus: true
                //% "Close"
                text: qsTrId("help_close").toUpperCase()
                Accessible.name: text
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: Text {
                    text: closeButton.text
                    color: Colors.priColor
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    font.letterSpacing: 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(1, 1, 1, closeButton.hovered || closeButton.down ? 0.08 : 0)
                    FocusRing { control: closeButton; cornerRadius: 10 }
                }
                onClicked: dialog.close()
            }
        }
    }
}
