import QtQuick
import QtQuick.Controls
import Orvane

// The back arrow at the top left of the account pages; it closes the page.
AbstractButton {
    id: back
    objectName: "backButton"
    x: 10
    y: Shell.topInset + 30 - height / 2
    width: 40
    height: 40
    focusPolicy: Qt.StrongFocus
    //% "Back"
    Accessible.name: qsTrId("a11y_back")
    Accessible.role: Accessible.Button
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Keys.onReturnPressed: clicked()
    background: Rectangle {
        radius: 10
        color: back.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: back.activeFocus ? 1 : 0
        border.color: Colors.priColor
    }
    contentItem: MaterialIcon {
        name: "arrow_back_ios_new"
        size: 20
        color: Colors.fontColor
    }
}
