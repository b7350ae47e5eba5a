import QtQuick
import QtQuick.Layouts

// A faintly filled, thinly bordered box across the card around a notice's message.
Rectangle {
    id: box
    default property alias content: inner.data
    property alias spacing: inner.spacing

    Layout.fillWidth: true
    implicitHeight: inner.implicitHeight + 2 * 16
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.045)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.09)

    ColumnLayout {
        id: inner
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
    }
}
