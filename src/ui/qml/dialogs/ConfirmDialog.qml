import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// A question with a cancel and a confirm button. `accepted` follows the confirm button only;
// closing it any other way gives no answer.
Popup {
    id: dialog
    property string title
    property string message
    property string cancelText
    property string confirmText
    property color confirmColor: Colors.priColor
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 360)
    padding: 22
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: "#99000000" }

    background: Rectangle { radius: 16; color: Colors.surfaceColor }

    contentItem: ColumnLayout {
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.title
            color: Colors.fontColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.message
            color: Colors.secondaryFontColor
            font.pixelSize: 14
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 12
            OutlineButton {
                objectName: dialog.objectName + "Cancel"
                Layout.fillWidth: true
                focus: true
                text: dialog.cancelText
                Accessible.name: text
                Keys.onReturnPressed: clicked()
                onClicked: dialog.close()
            }
            PrimaryButton {
                objectName: dialog.objectName + "Confirm"
                Layout.fillWidth: true
                fill: dialog.confirmColor
                text: dialog.confirmText
                Accessible.name: text
                Keys.onReturnPressed: clicked()
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
