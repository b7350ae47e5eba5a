import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The payment method dialog over the blurred window. Answers once per opening: the chosen code
// on Confirm, "0" on Cancel, "" when dismissed by a click outside or Escape.
Popup {
    id: dialog
    property Item blurSource
    property string title
    property var methods: []
    property string selectedCode: ""
    property bool answeredOnce: false
    signal answered(string code)

    function openFor(list) {
        methods = list
        selectedCode = list.length > 0 ? list[0].code : ""
        answeredOnce = false
        open()
    }
    function answer(code) {
        if (answeredOnce)
            return
        answeredOnce = true
        close()
        answered(code)
    }
    onClosed: answer("")

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 32, 480)
    padding: 20
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Item {
        Backdrop {
            anchors.fill: parent
            sourceItem: dialog.blurSource
            radius: 16
        }
        Rectangle { anchors.fill: parent; color: Qt.rgba(1, 1, 1, 0.12) }
    }
    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.98; to: 1; duration: 180; easing.type: Easing.OutCubic }
        }
    }

    background: Rectangle {
        radius: 18
        color: Colors.surfaceColor
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    contentItem: ColumnLayout {
        spacing: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        RowLayout {
            spacing: 8
            MaterialIcon { name: "credit_card"; size: 22; color: Colors.priColor }
            Text {
                Layout.fillWidth: true
                text: dialog.title
                color: Colors.fontColor
                font.pixelSize: 17
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }
        ListView {
            id: list
            objectName: "payMethodList"
            Layout.fillWidth: true
            Layout.preferredHeight: (dialog.parent ? dialog.parent.height : 600) * 0.42
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.methods
            delegate: AbstractButton {
                id: row
                required property var modelData
                required property int index
                readonly property bool chosen: dialog.selectedCode === modelData.code
                objectName: "payMethod_" + modelData.code
                width: list.width
                height: 56
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.RadioButton
                Accessible.checkable: true
                Accessible.checked: chosen
                Accessible.name: modelData.label
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                Keys.onReturnPressed: clicked()
                onClicked: dialog.selectedCode = modelData.code
                background: Rectangle {
                    radius: 12
                    color: row.chosen ? Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0.16) : Qt.rgba(1, 1, 1, 0.04)
                    border.color: row.chosen ? Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0.6) : Qt.rgba(1, 1, 1, 0.08)
                    Behavior on color { ColorAnimation { duration: 180 } }
                    Behavior on border.color { ColorAnimation { duration: 180 } }
                }
                contentItem: RowLayout {
                    spacing: 12
                    Item {
                        Layout.leftMargin: 6
                        Layout.preferredWidth: 50
                        Layout.preferredHeight: 30
                        Image {
                            anchors.fill: parent
                            visible: source != ""
                            source: row.modelData.icon
                            sourceSize.height: 60
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.label
                        color: Colors.fontColor
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Item {
                        Layout.rightMargin: 8
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "radio_button_unchecked"
                            size: 22
                            color: Colors.secondaryFontColor
                            opacity: row.chosen ? 0 : 1
                            Behavior on opacity { NumberAnimation { duration: 150 } }
                        }
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "check_circle"
                            size: 22
                            color: Colors.priColor
                            opacity: row.chosen ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 150 } }
                        }
                    }
                }
                FocusRing { cornerRadius: 12 }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutlineButton {
                objectName: "payTypeCancel"
                Layout.fillWidth: true
                //% "Cancel"
                text: qsTrId("common_cancel")
                Keys.onReturnPressed: clicked()
                onClicked: dialog.answer("0")
            }
            PrimaryButton {
                objectName: "payTypeConfirm"
                Layout.fillWidth: true
                //% "Confirm"
                text: qsTrId("common_confirm")
                Keys.onReturnPressed: clicked()
                onClicked: dialog.answer(dialog.selectedCode)
            }
        }
    }
}
