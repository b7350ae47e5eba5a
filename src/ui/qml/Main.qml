import QtQuick
import Orvane

// The one window. It appears at once in the background colour; the application root
// (pages, dialogs, the loading overlay) is built into it while start-up readies the last
// services, drawn under a cover of that colour, and uncovered when start-up is complete.
Window {
    id: root
    width: 390
    height: 670
    color: Colors.bgColor
    // macOS draws the title over our content (the title bar is transparent there); the window
    // list of other systems needs it.
    title: Qt.platform.os === "osx" ? "" : Shell.appName

    // Stock controls (scroll bars, spinners, text fields, switches) take the dark theme too.
    palette.window: Colors.bgColor
    palette.windowText: Colors.fontColor
    palette.base: Colors.surfaceColor
    palette.alternateBase: Colors.bgColor
    palette.text: Colors.fontColor
    palette.button: Colors.surfaceColor
    palette.buttonText: Colors.fontColor
    palette.brightText: "#FFFFFF"
    palette.highlight: Colors.priColor
    palette.highlightedText: "#FFFFFF"
    palette.link: Colors.priColor
    palette.mid: Colors.borderColor
    palette.dark: Colors.dividerColor
    palette.light: Colors.secondaryFontColor
    palette.placeholderText: Colors.secondaryFontColor
    palette.toolTipBase: Colors.surfaceColor
    palette.toolTipText: Colors.fontColor

    Loader {
        id: content
        anchors.fill: parent
        active: Shell.rootWanted
        // a slice at a time, so that start-up's network replies and timers are served meanwhile
        asynchronous: true
        enabled: Shell.rootReady // no input or focus until it shows
        source: "AppRoot.qml"
        onStatusChanged: {
            if (status === Loader.Ready || status === Loader.Error)
                Shell.markRootBuilt()
        }
    }
    // Drawn over, the content has its first frame ready (painted items painted, nodes made)
    // when the cover goes.
    Rectangle {
        anchors.fill: parent
        color: Colors.bgColor
        visible: !Shell.rootReady
    }
}
