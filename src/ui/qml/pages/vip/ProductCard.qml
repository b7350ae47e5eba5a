import QtQuick
import QtQuick.Controls
import Orvane

// One product: its period, its price and the sale tag. The selected card is filled with the
// accent gradient and carries a check; the change of look takes 300 ms.
AbstractButton {
    id: card
    property string title
    property string price
    property bool selected: false
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: title + " ¥" + price
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Keys.onReturnPressed: clicked()

    // 0 unselected, 1 selected; the two looks cross-fade over it
    property real look: selected ? 1 : 0
    Behavior on look { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    background: Item {
        RoundedGlow {
            anchors.fill: parent
            anchors.margins: -reach
            reach: 12
            radius: 18
            color: Qt.rgba(0.39, 0.40, 0.95, 0.45)
            opacity: card.look
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.05)
            border.color: Qt.rgba(1, 1, 1, 0.10)
            opacity: 1 - card.look
        }
        GradientFill {
            anchors.fill: parent
            radius: 18
            stops: [0, Colors.priColor, 1, "#4F46E5"]
            opacity: card.look
        }
        Rectangle {
            objectName: "selectedCheck"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            width: 20
            height: 20
            radius: 10
            color: "white"
            opacity: card.look
            MaterialIcon { anchors.centerIn: parent; name: "check"; size: 14; color: "#4F46E5" }
        }
    }

    readonly property color textColor: Qt.rgba(
        Colors.fontColor.r + (1 - Colors.fontColor.r) * look,
        Colors.fontColor.g + (1 - Colors.fontColor.g) * look,
        Colors.fontColor.b + (1 - Colors.fontColor.b) * look, 1)

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width - 12
            spacing: 6
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.title
                color: card.textColor
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                Text {
                    anchors.baseline: amount.baseline
                    text: "¥"
                    color: card.textColor
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
                Text {
                    id: amount
                    text: card.price
                    color: card.textColor
                    font.family: "Shabnam"
                    font.pixelSize: card.price.length > 6 ? 19 : 23
                    font.weight: Font.Bold
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: sale.implicitWidth + 12
                height: 18
                radius: 9
                color: Qt.rgba(1, 0.36, 0.36, 0.9)
                Text {
                    id: sale
                    anchors.centerIn: parent
                    //% "Flash Sale"
                    text: qsTrId("vip_flash_sale")
                    color: "white"
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }
        }
    }
    FocusRing { cornerRadius: 18 }
}
