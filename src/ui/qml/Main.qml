import QtQuick

// The one window. It appears at once in the background colour; the application root
// (pages, dialogs, the loading overlay) is built into it while start-up readies the last
// services, drawn under a cover of that colour, and uncovered when start-up is complete.
// It imports Qt Quick alone, so that the first frame waits for nothing of ours: the shell and
// the palette come from start-up, the application's module comes with the root.
Window {
    id: root
    required property var shell  // Shell
    required property var colors // Colors
    width: 390
    height: 670
    color: root.colors.bgColor
    // macOS draws the title over our content (the title bar is transparent there); the window
    // list of other systems needs it.
    title: Qt.platform.os === "osx" ? "" : root.shell.appName

    // Stock controls (scroll bars, spinners, text fields, switches) take the dark theme too.
    palette.window: root.colors.bgColor
    palette.windowText: root.colors.fontColor
    palette.base: root.colors.surfaceColor
    palette.alternateBase: root.colors.bgColor
    palette.text: root.colors.fontColor
    palette.button: root.colors.surfaceColor
    palette.buttonText: root.colors.fontColor
    palette.brightText: "#FFFFFF"
    palette.highlight: root.colors.priColor
    palette.highlightedText: "#FFFFFF"
    palette.link: root.colors.priColor
    palette.mid: root.colors.borderColor
    palette.dark: root.colors.dividerColor
    palette.light: root.colors.secondaryFontColor
    palette.placeholderText: root.colors.secondaryFontColor
    palette.toolTipBase: root.colors.surfaceColor
    palette.toolTipText: root.colors.fontColor

    Loader {
        id: content
        anchors.fill: parent
        active: root.shell.rootWanted
        // a slice at a time, so that start-up's network replies and timers are served meanwhile
        asynchronous: true
        enabled: root.shell.rootReady // no input or focus until it shows
        source: root.shell.rootSource
        onStatusChanged: {
            if (status === Loader.Ready || status === Loader.Error)
                root.shell.markRootBuilt()
        }
    }
    // Drawn over, the content has its first frame ready (painted items painted, nodes made)
    // when the cover goes.
    Rectangle {
        anchors.fill: parent
        color: root.colors.bgColor
        visible: !root.shell.rootReady
    }
}
