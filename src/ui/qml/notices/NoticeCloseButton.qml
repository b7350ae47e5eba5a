import QtQuick
import QtQuick.Controls
import Orvane

// A notice's round close button, a cross.
AbstractButton {
    id: closeButton
    objectName: "noticeCloseButton"
    implicitWidth: 32
    implicitHeight: 32
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    //% "Dismiss"
    Accessible.name: qsTrId("a11y_dismiss")
    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(1, 1, 1, closeButton.down ? 0.16 : closeButton.hovered ? 0.12 : 0.07)
    }
    contentItem: MaterialIcon {
        name: "close"
        size: 18
        color: "#C4CAD4"
    }
    FocusRing { cornerRadius: 16 }
}
