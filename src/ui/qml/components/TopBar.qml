import QtQuick
import QtQuick.Controls
import Orvane

// The shared 44-pixel bar: a back arrow that closes the current page, and the title centred.
Item {
    id: bar
    property string title
    // The stack whose page this bar heads: the nearest page of a stack above the bar, unless set.
    property StackView stack: null
    function pageStack() {
        if (bar.stack)
            return bar.stack
        for (let up = bar.parent; up; up = up.parent) {
            if (up.StackView.view)
                return up.StackView.view
        }
        return null
    }
    implicitHeight: 44
    implicitWidth: parent ? parent.width : 390

    AbstractButton {
        id: back
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        //% "Back"
        Accessible.name: qsTrId("a11y_back")
        contentItem: MaterialIcon {
            name: "arrow_back_ios_new"
            size: 20
            color: Colors.fontColor
        }
        FocusRing { gap: -2; cornerRadius: 20 }
        onClicked: {
            const stack = bar.pageStack()
            if (stack && stack.depth > 1)
                stack.pop()
        }
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 2 * 56
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.title
        color: Colors.fontColor
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
}
