import QtQuick
import Orvane

// The sheet's header: back on the left, the product name over the tagline, refresh on the right.
Item {
    id: header

    signal back()
    signal refresh()

    implicitHeight: 56

    component RoundButton: Rectangle {
        id: button
        property string icon
        signal pressed()
        width: 40
        height: 40
        radius: 20
        color: area.pressed ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.07)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
        MaterialIcon {
            anchors.centerIn: parent
            name: button.icon
            size: 20
            color: Colors.fontColor
        }
        MouseArea {
            id: area
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.pressed()
        }
    }

    RoundButton {
        id: backButton
        objectName: "sheetBackButton"
        icon: "arrow_back_ios_new"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        onPressed: header.back()
    }

    Column {
        anchors.left: backButton.right
        anchors.leftMargin: 14
        anchors.right: refreshButton.left
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        // The name in a light-blue to blue gradient. Drawn on a canvas so it looks the same
        // with every scene-graph backend, the software one included.
        Canvas {
            id: brand
            width: parent.width
            height: 30
            readonly property string name: Shell.appName
            onNameChanged: requestPaint()
            onWidthChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.font = "italic bold 24px sans-serif"
                const textWidth = ctx.measureText(name).width
                const gradient = ctx.createLinearGradient(0, 0, textWidth, 0)
                gradient.addColorStop(0, "#8FD3FF")
                gradient.addColorStop(1, "#2F6BFF")
                ctx.fillStyle = gradient
                ctx.textBaseline = "middle"
                ctx.fillText(name, 0, height / 2)
            }
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            //% "CONNECT THE FUTURE"
            text: qsTrId("common_tagline")
            color: Colors.secondaryFontColor
            font.pixelSize: 10
            font.letterSpacing: 2
        }
    }

    RoundButton {
        id: refreshButton
        objectName: "sheetRefreshButton"
        icon: "refresh"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        onPressed: header.refresh()
    }
}
