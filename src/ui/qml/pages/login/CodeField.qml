import QtQuick
import QtQuick.Controls
import Orvane

// A rounded row: the code field, and at its right end the send-code button showing the word
// or the seconds left.
Rectangle {
    id: row
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias input: input
    property alias button: send
    property string buttonText
    signal sendRequested()
    signal accepted()

    implicitHeight: 48
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 1
    border.color: input.activeFocus ? Colors.priColor : Qt.rgba(1, 1, 1, 0.12)

    TextField {
        id: input
        objectName: "codeInput"
        anchors.left: parent.left
        anchors.right: send.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 16
        font.pixelSize: 15
        color: Colors.fontColor
        placeholderTextColor: Colors.secondaryFontColor
        selectionColor: Colors.priColor
        inputMethodHints: Qt.ImhDigitsOnly
        background: null
        Accessible.name: placeholderText
        Accessible.role: Accessible.EditableText
        onAccepted: row.accepted()
    }
    AbstractButton {
        id: send
        objectName: "sendCodeButton"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(96, label.implicitWidth + 24)
        height: 36
        focusPolicy: Qt.StrongFocus
        Accessible.name: row.buttonText
        Accessible.role: Accessible.Button
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        Keys.onReturnPressed: row.sendRequested()
        Keys.onEnterPressed: row.sendRequested()
        Keys.onSpacePressed: row.sendRequested()
        onClicked: row.sendRequested()
        background: Rectangle {
            radius: 9
            color: send.down ? Qt.darker(Colors.priColor, 1.2) : Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0.22)
            border.width: send.activeFocus ? 1 : 0
            border.color: Colors.priColor
        }
        contentItem: Text {
            id: label
            text: row.buttonText
            color: Colors.fontColor
            font.pixelSize: 14
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
