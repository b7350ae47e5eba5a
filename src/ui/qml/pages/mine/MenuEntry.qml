import QtQuick
import QtQuick.Controls
import Orvane

// One row of the account menu: its icon in a small tinted square, its title and a chevron. The
// whole row reacts to a press.
ItemDelegate {
    id: entry
    property url iconSource
    property string iconName
    property color tint: Colors.priColor
    property color titleColor: Colors.fontColor

    implicitHeight: 54
    leftPadding: 14
    rightPadding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.role: Accessible.Button
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Keys.onReturnPressed: clicked()

    background: Rectangle {
        color: entry.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        radius: 14
        border.width: entry.visualFocus || entry.activeFocus ? 1 : 0
        border.color: Colors.priColor
    }
    contentItem: Item {
        Rectangle {
            id: square
            width: 32
            height: 32
            radius: 9
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.18)
            Loader {
                active: entry.iconName === ""
                anchors.fill: parent
                anchors.margins: 6
                sourceComponent: Image {
                    source: entry.iconSource
                    sourceSize.width: 18 * Screen.devicePixelRatio
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
            }
            MaterialIcon {
                visible: entry.iconName !== ""
                anchors.centerIn: parent
                name: entry.iconName
                size: 18
                color: entry.tint
            }
        }
        Text {
            anchors.left: square.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            color: entry.titleColor
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        MaterialIcon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 20
            color: Colors.secondaryFontColor
        }
    }
}
