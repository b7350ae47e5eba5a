import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// Asks whether the payment went through. "Paid, Confirm" queries the order each time it is
// pressed; the dialog stays open until the order is paid, the query fails, or Cancel.
Popup {
    id: dialog
    property Item blurSource
    signal paidConfirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 32, 500)
    padding: 22
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Item {
        Backdrop {
            anchors.fill: parent
            sourceItem: dialog.blurSource
            radius: 16
        }
        Rectangle { anchors.fill: parent; color: "#99000000" }
    }

    background: Rectangle {
        radius: 18
        color: Colors.surfaceColor
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    contentItem: ColumnLayout {
        spacing: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: titleText.text
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            MaterialIcon { name: "payment"; size: 24; color: Colors.priColor }
            Text {
                id: titleText
                //% "Payment Confirmation"
                text: qsTrId("pay_confirm_title")
                color: Colors.fontColor
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            //% "Please confirm if payment was successful?"
            text: qsTrId("pay_confirm_question")
            color: Colors.secondaryFontColor
            font.pixelSize: 14
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 12
            OutlineButton {
                objectName: "paymentConfirmCancel"
                Layout.fillWidth: true
                text: qsTrId("common_cancel")
                Keys.onReturnPressed: clicked()
                onClicked: dialog.close()
            }
            PrimaryButton {
                objectName: "paymentConfirmPaid"
                Layout.fillWidth: true
                //% "Paid, Confirm"
                text: qsTrId("pay_paid_confirm")
                Keys.onReturnPressed: clicked()
                onClicked: dialog.paidConfirmed()
            }
        }
    }
}
