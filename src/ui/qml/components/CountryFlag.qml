import QtQuick

// A country's flag from its two-letter code, drawn with the colour emoji font.
Text {
    property string code
    property real size: 22
    function flagFor(c) {
        if (!c || c.length !== 2)
            return "🏳️"
        const base = 0x1F1E6
        const up = c.toUpperCase()
        return String.fromCodePoint(base + up.charCodeAt(0) - 65, base + up.charCodeAt(1) - 65)
    }
    text: flagFor(code)
    font.family: "Noto Color Emoji"
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
