import QtQuick
import QtQuick.Controls
import Orvane

// Stands in for a page that is not part of this build yet.
Page {
    id: page
    property string pageTitle
    background: Rectangle { color: Colors.bgColor }
    TopBar {
        y: Shell.topInset
        width: parent.width
        title: page.pageTitle
    }
    MaterialIcon {
        anchors.centerIn: parent
        name: "construction"
        size: 48
        color: Colors.secondaryFontColor
    }
}
