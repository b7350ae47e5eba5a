import QtQuick
import QtQuick.Controls
import Orvane

// The language page: the four interface languages, the one in use marked. A choice switches
// the whole interface at once, relabels the tray and is remembered; the page stays open.
Page {
    id: page
    objectName: "languagePage"
    background: Rectangle { color: Colors.bgColor }

    LanguagePageController { id: controller }

    // The membership page's backdrop: a dark diagonal wash ending in the background colour,
    // with two soft glows.
    GradientFill {
        anchors.fill: parent
        stops: [0.0, "#1A2140", 0.5, "#12172B", 1.0, Colors.bgColor]
    }
    GradientFill {
        x: -120
        y: -80
        width: 320
        height: 320
        circle: true
        radial: true
        opacity: 0.35
        stops: [0.0, Colors.priColor, 1.0, Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0)]
    }
    GradientFill {
        x: page.width - 180
        y: page.height * 0.45
        width: 300
        height: 300
        circle: true
        radial: true
        opacity: 0.22
        stops: [0.0, "#7B61FF", 1.0, Qt.rgba(0.48, 0.38, 1, 0)]
    }

    TopBar {
        id: bar
        y: Shell.topInset
        width: parent.width
        //% "Language"
        title: qsTrId("settings_language")
    }

    Rectangle {
        id: card
        objectName: "languageCard"
        anchors.top: bar.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 32
        height: rows.implicitHeight + 12
        radius: 16
        color: Colors.surfaceColor

        Column {
            id: rows
            anchors.fill: parent
            anchors.margins: 6
            Repeater {
                model: controller.languages
                ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    readonly property bool current: modelData.code === controller.currentCode
                    objectName: "language_" + modelData.code
                    width: rows.width
                    implicitHeight: 54
                    leftPadding: 14
                    rightPadding: 14
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: modelData.name
                    Accessible.role: Accessible.RadioButton
                    Accessible.checkable: true
                    Accessible.checked: current
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    Keys.onReturnPressed: clicked()
                    onClicked: controller.changeLan(row.modelData.code)

                    background: Rectangle {
                        radius: 12
                        color: row.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
                        FocusRing { control: row; gap: -2; cornerRadius: 12 }
                        // a hairline between rows
                        Rectangle {
                            visible: row.index > 0
                            x: 14
                            width: parent.width - 28
                            height: 1
                            color: Colors.dividerColor
                            opacity: 0.5
                        }
                    }
                    contentItem: Item {
                        Text {
                            anchors.left: parent.left
                            anchors.right: mark.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.name
                            color: row.current ? Colors.priColor : Colors.fontColor
                            font.pixelSize: 16
                            font.weight: row.current ? Font.DemiBold : Font.Normal
                            elide: Text.ElideRight
                        }
                        MaterialIcon {
                            id: mark
                            objectName: "languageMark_" + row.modelData.code
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: row.current ? "check_circle" : "radio_button_unchecked"
                            size: 22
                            color: row.current ? Colors.priColor : Colors.secondaryFontColor
                        }
                    }
                }
            }
        }
    }
}
