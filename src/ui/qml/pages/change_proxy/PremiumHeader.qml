import QtQuick
import QtQuick.Controls
import Orvane

// The sheet's header: back on the left, the product name over the tagline, refresh on the right.
Item {
    id: header

    signal back()
    signal refresh()

    implicitHeight: 56

    component HeaderButton: AbstractButton {
        id: button
        property string glyph
        width: 40
        height: 40
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: 20
            color: button.down ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.07)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.08)
        }
        contentItem: MaterialIcon {
            name: button.glyph
            size: 20
            color: Colors.fontColor
        }
        FocusRing { cornerRadius: 20 }
    }

    HeaderButton {
        id: backButton
        objectName: "sheetBackButton"
        glyph: "arrow_back_ios_new"
        //% "Back"
        Accessible.name: qsTrId("a11y_back")
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        onClicked: header.back()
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

    HeaderButton {
        id: refreshButton
        objectName: "sheetRefreshButton"
        glyph: "refresh"
        //% "Refresh"
        Accessible.name: qsTrId("a11y_refresh")
        //% "Measure every region's delay again"
        Accessible.description: qsTrId("a11y_refresh_hint")
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        onClicked: header.refresh()
    }
}
