import QtQuick
import QtQuick.Controls
import Orvane

// One row of the settings page: an icon in a tinted square, the title over an optional
// subtitle, and at the right either the row's own element (`trailing`) or a chevron. A row
// without an action of its own (`clickable` false) only hosts its element.
AbstractButton {
    id: row
    property string iconName
    property string subtitle
    property color tint: Colors.priColor
    property bool clickable: true
    default property alias trailing: trailingSlot.data

    implicitHeight: Math.max(60, texts.implicitHeight + 24)
    focusPolicy: clickable ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: clickable
    Accessible.name: text
    Accessible.description: subtitle
    Accessible.role: clickable ? Accessible.Button : Accessible.StaticText
    HoverHandler { enabled: row.clickable; cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: 14
        color: row.clickable && (row.down || row.hovered) ? Qt.rgba(1, 1, 1, row.down ? 0.07 : 0.04)
                                                          : "transparent"
        FocusRing { control: row; cornerRadius: 14 }
    }
    contentItem: Item {
        Rectangle {
            id: square
            x: 14
            width: 36
            height: 36
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.16)
            MaterialIcon {
                anchors.centerIn: parent
                name: row.iconName
                size: 20
                color: row.tint
            }
        }
        Column {
            id: texts
            anchors.left: square.right
            anchors.leftMargin: 12
            anchors.right: trailingSlot.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: row.text
                color: Colors.fontColor
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: row.subtitle !== ""
                text: row.subtitle
                color: Colors.secondaryFontColor
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: children.length > 0 ? childrenRect.width : chevron.width
            height: Math.max(childrenRect.height, 24)
        }
        MaterialIcon {
            id: chevron
            visible: trailingSlot.children.length === 0
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 22
            color: Colors.secondaryFontColor
        }
    }
}
