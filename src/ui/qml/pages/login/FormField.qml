import QtQuick
import QtQuick.Controls
import Orvane

// A single-line rounded field showing its hint while empty; a password field hides what is
// typed behind "•".
TextField {
    id: field
    property bool password: false
    implicitHeight: 48
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: 15
    color: Colors.fontColor
    placeholderTextColor: Colors.secondaryFontColor
    selectionColor: Colors.priColor
    echoMode: password ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    inputMethodHints: password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNoPredictiveText
    Accessible.name: placeholderText
    Accessible.role: Accessible.EditableText
    Accessible.passwordEdit: password
    background: Rectangle {
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: 1
        border.color: field.activeFocus ? Colors.priColor : Qt.rgba(1, 1, 1, 0.12)
    }
}
