import QtQuick

// A notice's title. A leading emoji ("🎉 ...") is drawn apart in the colour emoji font: left
// to font fallback, some (🚫, ⚡) would come out as plain outlines.
Item {
    id: title
    property string title
    property color color
    property int pixelSize: 18
    property bool centred: false

    readonly property int emojiEnd: {
        const space = title.title.indexOf(" ")
        return space > 0 && title.title.codePointAt(0) >= 0x2600 ? space : 0
    }

    implicitHeight: row.implicitHeight

    // the words' width on one line, apart from how they end up wrapped
    TextMetrics {
        id: natural
        font: label.font
        text: label.text
    }

    Row {
        id: row
        x: title.centred ? (title.width - width) / 2 : 0
        spacing: 6
        Text {
            id: emoji
            visible: title.emojiEnd > 0
            text: title.title.slice(0, title.emojiEnd)
            font.family: "Noto Color Emoji"
            font.pixelSize: title.pixelSize - 2
            // level with the first line of the words
            height: label.lineCount > 0 ? label.contentHeight / label.lineCount : implicitHeight
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            id: label
            objectName: "noticeTitleText"
            width: Math.min(Math.ceil(natural.advanceWidth) + 1,
                            title.width - (emoji.visible ? emoji.width + row.spacing : 0))
            text: title.emojiEnd > 0 ? title.title.slice(title.emojiEnd + 1) : title.title
            color: title.color
            wrapMode: Text.Wrap
            horizontalAlignment: title.centred ? Text.AlignHCenter : Text.AlignLeft
            font.pixelSize: title.pixelSize
            font.weight: Font.Bold
        }
    }
}
