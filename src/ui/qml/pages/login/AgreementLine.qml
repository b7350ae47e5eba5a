import QtQuick
import Orvane

// "Terms of Service" and "Privacy Policy" as links, with the language's joining word.
Row {
    id: line
    signal documentRequested(int document)

    Text {
        id: terms
        objectName: "termsLink"
        //% "Terms of Service"
        text: qsTrId("agree_terms_inline")
        color: Colors.priColor
        font.pixelSize: 12
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: line.documentRequested(1)
        Keys.onReturnPressed: line.documentRequested(1)
        Keys.onSpacePressed: line.documentRequested(1)
        font.underline: activeFocus
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: line.documentRequested(1)
        }
    }
    Text {
        //% " and "
        text: qsTrId("agree_and")
        color: Colors.secondaryFontColor
        font.pixelSize: 12
    }
    Text {
        objectName: "privacyLink"
        //% "Privacy Policy"
        text: qsTrId("agree_privacy_policy")
        color: Colors.priColor
        font.pixelSize: 12
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: line.documentRequested(2)
        Keys.onReturnPressed: line.documentRequested(2)
        Keys.onSpacePressed: line.documentRequested(2)
        font.underline: activeFocus
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: line.documentRequested(2)
        }
    }
}
