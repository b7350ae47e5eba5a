import QtQuick
import QtQuick.Controls
import Orvane

// The application's icon, name and version, and the two legal documents.
Page {
    id: page
    objectName: "aboutPage"
    background: Rectangle { color: Colors.bgColor }
    readonly property alias info: info

    InfoPagesController { id: info }
    Component.onCompleted: info.readPackage()

    // The legal page opens the document in the browser and closes itself.
    Component { id: agreementPage; AgreementPage {} }
    function openDocument(document) {
        if (page.StackView.view)
            page.StackView.view.push(agreementPage, { document: document }, StackView.Immediate)
    }

    TopBar {
        y: Shell.topInset
        width: parent.width
        //% "About Us"
        title: qsTrId("about_title")
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: Shell.topInset + 52
        contentHeight: column.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(600, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 32
            spacing: 12

            RoundedImage {
                objectName: "appIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 22
                source: "qrc:/assets/images/icon.png"
                Accessible.ignored: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: info.appName
                color: Colors.fontColor
                font.pixelSize: 22
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: badge.implicitWidth + 20
                height: badge.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0.14)
                Text {
                    id: badge
                    objectName: "versionBadge"
                    anchors.centerIn: parent
                    text: info.versionBadge
                    color: Colors.priColor
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            Item { width: 1; height: 20 }
            LegalCell {
                objectName: "termsCell"
                width: parent.width
                //% "Terms of Service"
                text: qsTrId("agree_terms_title")
                onClicked: page.openDocument(1)
            }
            LegalCell {
                objectName: "privacyCell"
                width: parent.width
                //% "Privacy Policy"
                text: qsTrId("agree_privacy_policy")
                onClicked: page.openDocument(2)
            }
        }
    }

    // A rounded card with the text at the left and a chevron; the whole card is clickable.
    component LegalCell: AbstractButton {
        id: cell
        implicitHeight: 56
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        Accessible.role: Accessible.Link
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: 14
            color: cell.down ? Qt.lighter(Colors.surfaceColor, 1.2) : Colors.surfaceColor
            FocusRing { control: cell; cornerRadius: 14 }
        }
        contentItem: Item {
            Text {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 60
                text: cell.text
                color: Colors.fontColor
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            MaterialIcon {
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 22
                color: Colors.secondaryFontColor
            }
        }
    }
}
