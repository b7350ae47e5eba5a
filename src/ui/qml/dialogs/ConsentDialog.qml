import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// First-launch consent. Its texts are fixed and shown as written in every language.
Popup {
    id: dialog
    property Item blurSource
    signal openDocument(int document)
    signal finished(bool accepted)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 32, 500)
    padding: 0
    modal: true
    focus: true // Tab walks its links and buttons; Esc does nothing: only the buttons close it
    closePolicy: Popup.NoAutoClose
    // Above any notice that opens meanwhile: the consent is answered first.
    z: 1

    Overlay.modal: Item {
        Backdrop {
            anchors.fill: parent
            sourceItem: dialog.blurSource
            radius: 40
        }
        Rectangle { anchors.fill: parent; color: "#99000000" }
    }

    background: Rectangle {
        radius: 16
        color: Colors.surfaceColor
    }

    contentItem: ColumnLayout {
        spacing: 14

        RowLayout {
            Layout.topMargin: 22
            Layout.leftMargin: 22
            Layout.rightMargin: 22
            spacing: 8
            MaterialIcon { name: "privacy_tip"; color: Colors.priColor; size: 24 }
            Text {
                text: "授权提示"
                color: Colors.fontColor
                font.pixelSize: 19
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.leftMargin: 22
            Layout.rightMargin: 22
            Layout.preferredHeight: Math.min(body.implicitHeight, 420)
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

            ColumnLayout {
                id: body
                width: scroller.width
                spacing: 12

                Text {
                    id: paragraph
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    color: Colors.fontColor
                    font.pixelSize: 14
                    lineHeight: 1.3
                    textFormat: Text.StyledText
                    linkColor: Colors.priColor
                    text: "亲爱的用户，感谢您信任并使用" + Shell.appName + "! 我们根据相关法律制定了"
                          + "<a href=\"1\">《服务协议》</a>和<a href=\"2\">《隐私政策》</a>"
                          + "，请您在点击同意之前仔细阅读并充分理解相关条款，重点内容将在下方说明，方便您了解自己的权益。"
                    onLinkActivated: link => dialog.openDocument(Number(link))
                    HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }

                    ParagraphLink {
                        paragraph: paragraph
                        href: "1"
                        //% "Terms of Service"
                        Accessible.name: qsTrId("agree_terms_title")
                        onActivated: dialog.openDocument(1)
                    }
                    ParagraphLink {
                        paragraph: paragraph
                        href: "2"
                        //% "Privacy Policy"
                        Accessible.name: qsTrId("agree_privacy_policy")
                        onActivated: dialog.openDocument(2)
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    MaterialIcon { name: "info"; color: Colors.priColor; size: 18; Layout.alignment: Qt.AlignTop }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: "【重点】我们将通过隐私政策向您说明:"
                        color: Colors.fontColor
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }

                BulletLine { text: "1、为了更好地为您提供服务，我们会根据您的授权内容，收集对应的必要信息(例如注册需要的手机号码、邮箱等)。" }
                BulletLine { text: "2、未经您的同意，我们不会将上述信息共享给第三方或用于您未授权的其他用途。" }

                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: Shell.appName + "将会一如既往坚守使命，为您提供更优质的服务!"
                    color: Colors.secondaryFontColor
                    font.pixelSize: 14
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 22
            Layout.bottomMargin: 20
            Layout.topMargin: 4
            spacing: 10
            OutlineButton {
                objectName: "declineButton"
                text: "不同意"
                //% "Decline"
                Accessible.name: qsTrId("a11y_decline")
                onClicked: {
                    dialog.close()
                    dialog.finished(false)
                    Shell.declineConsent()
                }
            }
            PrimaryButton {
                objectName: "acceptButton"
                text: "同意并继续"
                //% "Agree and Continue"
                Accessible.name: qsTrId("a11y_agree_continue")
                onClicked: {
                    Shell.acceptConsent()
                    dialog.close()
                    dialog.finished(true)
                }
            }
        }
    }

    // A link of the paragraph as an item of its own, for the keyboard and screen readers: Tab
    // reaches it, Space or Return follows it. It lies over the link's first line and takes no
    // presses (the paragraph has them); its focus ring outlines every line the link runs over.
    component ParagraphLink: Item {
        id: link
        required property Text paragraph
        required property string href
        signal activated()
        // the link's rectangles in the paragraph, one per line it runs over
        readonly property var pieces: paragraph.width > 0 && paragraph.lineCount > 0
                                      ? sweep(paragraph.width, paragraph.contentHeight, paragraph.lineCount) : []
        objectName: "paragraphLink" + href
        activeFocusOnTab: true
        x: pieces.length > 0 ? pieces[0].x : 0
        y: pieces.length > 0 ? pieces[0].y : 0
        width: pieces.length > 0 ? pieces[0].width : 0
        height: pieces.length > 0 ? pieces[0].height : 0

        Accessible.role: Accessible.Link
        Accessible.onPressAction: link.activated()
        Keys.onSpacePressed: link.activated()
        Keys.onReturnPressed: link.activated()
        Keys.onEnterPressed: link.activated()

        // Text tells which link lies under a point: each line is swept across.
        function sweep(width, height, lines) {
            const found = []
            const lineHeight = height / lines
            for (let line = 0; line < lines; ++line) {
                const y = (line + 0.45) * lineHeight
                let start = -1
                for (let x = 0; x <= width + 2; x += 2) {
                    const on = x <= width && paragraph.linkAt(x, y) === href
                    if (on && start < 0)
                        start = x
                    if (!on && start >= 0) {
                        found.push(Qt.rect(start - 2, line * lineHeight, x - start + 2, lineHeight))
                        start = -1
                    }
                }
            }
            return found
        }

        Repeater {
            model: link.pieces
            Item {
                required property rect modelData
                x: modelData.x - link.x
                y: modelData.y - link.y
                width: modelData.width
                height: modelData.height
                FocusRing { control: null; shown: link.activeFocus; gap: 1; cornerRadius: 4 }
            }
        }
    }

    component BulletLine: RowLayout {
        property alias text: line.text
        Layout.fillWidth: true
        spacing: 6
        MaterialIcon { name: "check_circle"; color: "#4CD07D"; size: 18; Layout.alignment: Qt.AlignTop }
        Text {
            id: line
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: Colors.fontColor
            font.pixelSize: 14
            lineHeight: 1.2
        }
    }
}
