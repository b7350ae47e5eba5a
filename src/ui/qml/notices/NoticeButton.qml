import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// A notice's pill button: filled in the accent with white bold text, or outlined (the
// secondary choice) with accent text. An optional Material icon goes before the text.
AbstractButton {
    id: button
    property color accent
    property bool outlined: false
    property string iconName

    Layout.fillWidth: true
    Layout.preferredWidth: 1 // side by side, buttons share the row equally
    implicitHeight: 44
    font.pixelSize: 15
    font.weight: outlined ? Font.DemiBold : Font.Bold
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Accessible.name: button.text

    background: Item {
        Rectangle {
            anchors.fill: parent
            visible: button.outlined
            radius: height / 2
            border.width: 1.5
            border.color: button.accent
            color: Qt.rgba(button.accent.r, button.accent.g, button.accent.b,
                           button.down ? 0.2 : button.hovered ? 0.12 : 0.06)
        }
        // The fill darkens a little to the right, so that white text reads on light accents.
        Rectangle {
            anchors.fill: parent
            visible: !button.outlined
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.darker(button.accent, button.down ? 1.2 : 1.0) }
                GradientStop { position: 1; color: Qt.darker(button.accent, button.down ? 1.5 : 1.3) }
            }
        }
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 6
            MaterialIcon {
                id: glyph
                visible: button.iconName !== ""
                name: button.iconName
                size: 18
                color: label.color
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                width: Math.min(implicitWidth, row.parent.width - (glyph.visible ? glyph.width + row.spacing : 0))
                text: button.text
                font: button.font
                color: button.outlined ? button.accent : "#FFFFFF"
                // a long caption gets a slightly smaller font before it is cut short
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    FocusRing { cornerRadius: button.height / 2 }
}
