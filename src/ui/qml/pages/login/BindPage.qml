import QtQuick
import QtQuick.Controls
import Orvane

// Attaches an e-mail address and a password to the signed-in account, so that it can be signed
// in on other devices. The page closes once the binding is in force.
Page {
    id: page
    objectName: "bindPage"
    background: Rectangle { color: Colors.bgColor }
    readonly property alias form: form
    readonly property bool entered: content.entered

    AccountFormController {
        id: form
        mode: 3
        onFinished: page.close()
    }
    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }
    function submit() {
        form.submit(email.text, code.text, password.text, confirmation.text)
    }

    Rectangle {
        x: -width / 3; y: page.height * 0.08
        width: 220; height: 220; radius: 110
        color: Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0.08)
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
                //% "Please enter email verification code"
                placeholderText: qsTrId("bind_enter_code")
                //% "Code"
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
                password: true
                //% "Enter password again"
                placeholderText: qsTrId("bind_enter_password_again")
                onAccepted: page.submit()
            }
            Text {
                objectName: "abuseNotice"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                //% "Bind email for multi-device login. Abuse leads to ban."
                text: qsTrId("bind_abuse_notice")
                color: "#FF5A5F"
                font.pixelSize: 13
            }
            PrimaryButton {
                objectName: "submitButton"
                width: parent.width
                implicitHeight: 48
                //% "Submit"
                text: qsTrId("bind_submit")
                Accessible.name: text
                onClicked: page.submit()
                Keys.onReturnPressed: page.submit()
            }
        }
    }

    BackArrow {
        objectName: "bindBackButton"
        onClicked: page.close()
    }
}
