import QtQuick

// A glyph of the Material Icons font, by its ligature name. Decoration only: screen readers
// would otherwise read the ligature ("arrow_forward_ios"); the control around it has the name.
Text {
    property string name
    property real size: 24
    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
    Accessible.ignored: true
}
