import QtQuick
import QtQuick.Controls
import Orvane

// The membership page: the offer, the privileges and the subscription statement. Opened with
// `showBack` from the membership badge, the expiry notice and the account menu; without it when
// a connection needs membership, and then the back button shows only when there is a page to
// return to.
Page {
    id: page
    objectName: "vipPage"
    property bool showBack: true
    readonly property alias shop: shop
    background: Item {
        GradientFill {
            anchors.fill: parent
            stops: [0, "#1B1536", 0.55, "#111A2E", 1, Colors.bgColor]
        }
        // two soft glows
        GradientFill {
            x: -width * 0.35
            y: -height * 0.3
            width: parent.width * 0.9
            height: width
            circle: true
            radial: true
            stops: [0, Qt.rgba(0.55, 0.36, 0.96, 0.28), 1, "transparent"]
        }
        GradientFill {
            x: parent.width - width * 0.6
            y: parent.height * 0.35
            width: parent.width * 0.8
            height: width
            circle: true
            radial: true
            stops: [0, Qt.rgba(0.96, 0.72, 0.26, 0.16), 1, "transparent"]
        }
    }

    VipPageController {
        id: shop
        onMethodDialogRequested: (payTypeDialog.popup() as PayTypeDialog).openFor(shop.methods)
        onConfirmationRequested: confirmDialog.open()
        onConfirmationFinished: paid => {
            confirmDialog.close()
            if (paid && page.StackView.view)
                page.StackView.view.pop()
        }
    }
    Component.onCompleted: shop.start()

    Item {
        id: bar
        y: page.showBack ? Shell.topInset : 0
        width: parent.width
        height: 44
        AbstractButton {
            id: back
            objectName: "vipBackButton"
            visible: page.showBack || (page.StackView.view !== null && page.StackView.index > 0)
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("a11y_back")
            Accessible.role: Accessible.Button
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            Keys.onReturnPressed: clicked()
            onClicked: if (page.StackView.view) page.StackView.view.pop()
            background: Rectangle {
                radius: 18
                color: Qt.rgba(1, 1, 1, back.down ? 0.16 : 0.08)
                border.width: back.activeFocus ? 1 : 0
                border.color: Colors.priColor
            }
            contentItem: MaterialIcon { name: "arrow_back_ios_new"; size: 18; color: Colors.fontColor }
        }
    }

    Flickable {
        id: scroller
        objectName: "vipScroller"
        anchors.fill: parent
        anchors.topMargin: bar.y + bar.height + 4
        contentHeight: column.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(900, scroller.width - 32)
            x: (scroller.width - width) / 2
            spacing: 18

            ProductView {
                width: parent.width
                shop: shop
                onLegalRequested: document => page.openLegal(document)
            }
            Text {
                //% "VIP Privileges"
                text: qsTrId("vip_privileges_title")
                color: Colors.fontColor
                font.pixelSize: 18
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            PrivilegesView { width: parent.width }
            StatementView {
                width: parent.width
                onLegalRequested: document => page.openLegal(document)
            }
        }
    }

    function openLegal(document) {
        const root = page.StackView.view
        if (root)
            root.push(agreementPage, { document: document }, StackView.Immediate)
    }
    Component { id: agreementPage; AgreementPage {} }

    PopupOnDemand {
        id: payTypeDialog
        sourceComponent: PayTypeDialog {
            objectName: "payTypeDialog"
            blurSource: page
            //% "Payment Method"
            title: qsTrId("pay_method_title")
            onAnswered: code => shop.answerMethod(code)
        }
    }
    PopupOnDemand {
        id: confirmDialog
        sourceComponent: PaymentConfirmDialog {
            objectName: "paymentConfirmDialog"
            blurSource: page
            onPaidConfirmed: shop.confirmPaid()
        }
    }
}
