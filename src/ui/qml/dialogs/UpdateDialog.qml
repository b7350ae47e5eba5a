import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The update prompt: only its two buttons close it. Fixed texts, shown as written; screen
// readers hear the buttons in the interface language.
Popup {
    id: dialog
    property int result: -1

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 400)
    padding: 24
    modal: true
    focus: true // Tab walks its two buttons; Esc does nothing: only they close it
    closePolicy: Popup.NoAutoClose
    Overlay.modal: Rectangle { color: "#99000000" }

    background: Rectangle { radius: 18; color: Colors.surfaceColor }

    contentItem: ColumnLayout {
        spacing: 14
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 64
            height: 64
            radius: 32
            color: Colors.priColor
            MaterialIcon { anchors.centerIn: parent; name: "system_update"; color: "#FFFFFF"; size: 32 }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "新版本可用"
            color: Colors.fontColor
            font.pixelSize: 19
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "有新版本可用，请前往 App Store 进行更新。"
            color: Colors.secondaryFontColor
            font.pixelSize: 14
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 12
            OutlineButton {
                objectName: "cancelButton"
                Layout.fillWidth: true
                text: "取消"
                //% "Cancel"
                Accessible.name: qsTrId("common_cancel")
                onClicked: { dialog.result = 0; dialog.close() }
            }
            PrimaryButton {
                objectName: "updateButton"
                Layout.fillWidth: true
                text: "立即更新"
                //% "Update Now"
                Accessible.name: qsTrId("a11y_update_now")
                onClicked: {
                    dialog.result = 1
                    dialog.close()
                    Shell.openUrl(Shell.updateUrl())
                }
            }
        }
    }
}
