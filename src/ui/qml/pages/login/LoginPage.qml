import QtQuick
import QtQuick.Controls
import Orvane

// Sign in with an e-mail account, register one, or reset its password: one form in three
// modes. The page closes after a sign-in.
Page {
    id: page
    objectName: "loginPage"
    background: Rectangle { color: Colors.bgColor }
    readonly property alias form: form
    readonly property bool entered: content.entered

    AccountFormController {
        id: form
        onFinished: page.close()
    }
    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }
    // The legal page opens the document in the browser and closes itself.
    function openDocument(document) {
        if (page.StackView.view)
            page.StackView.view.push(agreementPage, { document: document }, StackView.Immediate)
    }
    Component { id: agreementPage; AgreementPage {} }
    function submit() {
        form.submit(email.text, code.text, password.text, confirmation.text)
    }

    // soft circles in the background
    Rectangle {
        x: -width / 3; y: page.height * 0.08
        width: 220; height: 220; radius: 110
        color: Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0.08)
    }
    Rectangle {
        x: page.width - width * 0.6; y: page.height * 0.55
        width: 260; height: 260; radius: 130
        color: Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0.06)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: Shell.topInset + 56
        contentHeight: content.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        EntranceColumn {
            id: content
            width: Math.min(600, scroller.width - 48)
            x: (scroller.width - width) / 2
            spacing: 14

            BrandTitle { width: parent.width; bottomPadding: 18 }

            FormField {
                id: email
                objectName: "emailField"
                width: parent.width
                focus: true
                //% "Please enter email"
                placeholderText: qsTrId("bind_enter_email")
                onAccepted: page.submit()
            }
            CodeField {
                id: code
                objectName: "codeField"
                width: parent.width
                visible: form.mode !== 0
                //% "Code"
                placeholderText: qsTrId("bind_code")
                buttonText: form.codeButtonNumber !== "" ? form.codeButtonNumber : qsTrId("bind_code")
                onSendRequested: form.sendCode(email.text)
                onAccepted: page.submit()
            }
            FormField {
                id: password
                objectName: "passwordField"
                width: parent.width
                password: true
                //% "Please enter password"
                placeholderText: qsTrId("bind_enter_password")
                onAccepted: page.submit()
            }
            FormField {
                id: confirmation
                objectName: "confirmationField"
                width: parent.width
                visible: form.mode !== 0
                password: true
                //% "Enter password again"
                placeholderText: qsTrId("bind_enter_password_again")
                onAccepted: page.submit()
            }
            Text {
                id: forgot
                objectName: "forgotLink"
                visible: form.mode === 0
                width: parent.width
                horizontalAlignment: Text.AlignRight
                //% "Forgot Password"
                text: qsTrId("login_forgot_password") + "?"
                color: "#4A90E2"
                font.pixelSize: 13
                font.underline: activeFocus
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.onPressAction: form.mode = 2
                Keys.onReturnPressed: form.mode = 2
                Keys.onSpacePressed: form.mode = 2
                MouseArea {
                    anchors.right: parent.right
                    width: forgot.contentWidth
                    height: parent.height
                    cursorShape: Qt.PointingHandCursor
                    onClicked: form.mode = 2
                }
            }
            PrimaryButton {
                objectName: "submitButton"
                width: parent.width
                implicitHeight: 48
                text: form.mode === 0 ? qsTrId("header_login")
                    : form.mode === 1 ? qsTrId("login_register")
                    //% "Submit"
                    : qsTrId("bind_submit")
                Accessible.name: text
                onClicked: page.submit()
                Keys.onReturnPressed: page.submit()
            }
            AbstractButton {
                id: switchMode
                objectName: "switchModeButton"
                anchors.horizontalCenter: parent.horizontalCenter
                implicitHeight: 36
                implicitWidth: switchLabel.implicitWidth + 24
                focusPolicy: Qt.StrongFocus
                //% "Register"
                text: form.mode === 0 ? qsTrId("login_register")
                    //% "Login"
                    : qsTrId("header_login")
                Accessible.name: text
                Accessible.role: Accessible.Button
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                Keys.onReturnPressed: clicked()
                onClicked: form.mode = form.mode === 0 ? 1 : 0
                contentItem: Text {
                    id: switchLabel
                    text: switchMode.text
                    color: Colors.fontColor
                    font.pixelSize: 14
                    font.underline: switchMode.activeFocus
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: null
            }
            AgreementLine {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 8
                onDocumentRequested: document => page.openDocument(document)
            }
        }
    }

    BackArrow {
        objectName: "loginBackButton"
        onClicked: page.close()
    }
}
