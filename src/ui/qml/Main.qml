import QtQuick
import Orvane

// The one window. It appears at once in the background colour; the application root
// (pages, dialogs, the loading overlay) is loaded into it when start-up has readied the
// services it needs.
Window {
    id: root
    width: 390
    height: 670
    color: Colors.bgColor
    title: Shell.appName

    Loader {
        id: content
        anchors.fill: parent
        active: Shell.rootReady
        source: "AppRoot.qml"
    }
}
