import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The offer: the device-plan card, up to three product cards, the buy button and, when the
// server allows it, the way to other payment methods. A spinner stands in while nothing is offered.
Column {
    id: view
    required property VipPageController shop
    signal legalRequested(int document)
    spacing: 16

    // the device plan: informational only
    Rectangle {
        width: parent.width
        height: 64
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.06)
        border.color: Qt.rgba(1, 1, 1, 0.10)
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12
            MaterialIcon { name: "computer"; size: 28; color: Colors.priColor }
            Column {
                Layout.fillWidth: true
                spacing: 2
                Row {
                    spacing: 8
                    Text {
                        //% "All Devices"
                        text: qsTrId("vip_all_devices_tab")
                        color: Colors.fontColor
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: pro.implicitWidth + 10
                        height: 16
                        radius: 5
                        color: Colors.warningColor
                        Text {
                            id: pro
                            anchors.centerIn: parent
                            text: "PRO"
                            color: "#1A1A1A"
                            font.pixelSize: 10
                            font.weight: Font.Bold
                        }
                    }
                }
                Text {
                    //% "Mobile + PC Access"
                    text: qsTrId("vip_mobile_pc")
                    color: Colors.secondaryFontColor
                    font.pixelSize: 12
                    width: parent.width
                    elide: Text.ElideRight
                }
            }
        }
    }

    // the product cards
    Flickable {
        id: cardRow
        objectName: "productCards"
        visible: !view.shop.loading
        width: parent.width
        height: 128
        contentWidth: cards.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: cards
            spacing: 10
            Repeater {
                model: view.shop.cards
                delegate: ProductCard {
                    required property var modelData
                    required property int index
                    objectName: "productCard" + index
                    width: (cardRow.width - 20) / 3
                    height: cardRow.height - 8
                    title: modelData.title
                    price: modelData.price
                    selected: view.shop.selectedIndex === index
                    onClicked: view.shop.selectedIndex = index
                }
            }
        }
    }

    // the buy button: the selected card's price
    AbstractButton {
        id: buyButton
        objectName: "buyButton"
        visible: !view.shop.loading
        width: parent.width
        height: 52
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: "¥" + view.shop.buyPrice
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        Keys.onReturnPressed: clicked()
        onClicked: view.shop.buy()
        background: Rectangle {
            radius: height / 2
            color: buyButton.down ? Qt.darker(Colors.warningColor, 1.12) : Colors.warningColor
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 10
                MaterialIcon { name: "shopping_cart"; size: 22; color: "#1A1A1A"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "buyPrice"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "¥" + view.shop.buyPrice
                    color: "#1A1A1A"
                    font.family: "Shabnam"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                MaterialIcon { name: "arrow_forward"; size: 22; color: "#1A1A1A"; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        FocusRing { cornerRadius: 26 }
    }

    // other payment methods: only when the server says this version is behind
    AbstractButton {
        id: otherPayments
        objectName: "otherPaymentsLink"
        visible: !view.shop.loading && !view.shop.hideOtherPayments
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, otherRow.implicitWidth + 16)
        height: 30
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: otherText.text
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        Keys.onReturnPressed: clicked()
        onClicked: view.shop.buy()
        background: null
        contentItem: Item {
            Row {
                id: otherRow
                anchors.centerIn: parent
                spacing: 6
                MaterialIcon { name: "account_balance_wallet"; size: 18; color: Colors.priColor; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    id: otherText
                    anchors.verticalCenter: parent.verticalCenter
                    //% "Can't pay? Try other payment methods"
                    text: qsTrId("vip_other_payment")
                    color: Colors.priColor
                    font.pixelSize: 13
                }
            }
        }
        FocusRing { cornerRadius: 8 }
    }

    // nothing offered yet
    Item {
        visible: view.shop.loading
        width: parent.width
        height: 96
        ProgressRing {
            objectName: "productSpinner"
            anchors.centerIn: parent
            width: 40
            height: 40
            color: Colors.priColor
        }
    }
}
