import QtQuick
import QtQuick.Controls
import Orvane

// The help centre: short troubleshooting notes, download links for clients older than the
// server's, and a way to write to support.
Page {
    id: page
    objectName: "helpCenterPage"
    background: PremiumBackground {}
    readonly property alias info: info
    readonly property alias quickHelp: quickHelp

    InfoPagesController { id: info }
    Component.onCompleted: {
        info.readPackage()
        info.checkDownloads()
    }

    // the app bar: a round back button and the title
    Item {
        id: bar
        y: Shell.topInset
        width: parent.width
        height: 48
        AbstractButton {
            id: back
            objectName: "helpBackButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            focusPolicy: Qt.StrongFocus
            //% "Back"
            Accessible.name: qsTrId("a11y_back")
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: {
                if (page.StackView.view)
                    page.StackView.view.pop()
            }
            background: Rectangle {
                radius: 19
                color: Qt.rgba(1, 1, 1, back.down ? 0.16 : 0.08)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.1)
                FocusRing { control: back; cornerRadius: 19 }
            }
            contentItem: MaterialIcon { name: "arrow_back_ios_new"; size: 17; color: Colors.fontColor }
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            //% "Help Center"
            text: qsTrId("help_title")
            color: Colors.fontColor
            font.pixelSize: 20
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Flickable {
        id: scroller
        objectName: "helpScroller"
        anchors.fill: parent
        anchors.topMargin: Shell.topInset + 56
        contentHeight: column.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(600, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 14

            // hero
            GlassCard {
                width: parent.width
                height: hero.implicitHeight + 40
                Row {
                    id: hero
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 16
                    Rectangle {
                        width: 56
                        height: 56
                        radius: 16
                        gradient: Gradient {
                            GradientStop { position: 0; color: "#3B82F6" }
                            GradientStop { position: 1; color: "#8B5CF6" }
                        }
                        MaterialIcon { anchors.centerIn: parent; name: "support_agent"; size: 30; color: "white" }
                    }
                    Column {
                        width: hero.width - 72
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Text {
                            width: parent.width
                            //% "Welcome to Help Center"
                            text: qsTrId("help_welcome")
                            color: Colors.fontColor
                            font.pixelSize: 17
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                        }
                        Text {
                            width: parent.width
                            //% "Provides App usage guide and technical support"
                            text: qsTrId("help_hero_subtitle")
                            color: Colors.secondaryFontColor
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            //% "Common Problems"
            SectionHeader { text: qsTrId("help_common_problems") }
            Grid {
                id: tiles
                width: parent.width
                columns: width >= 520 ? 3 : 1
                spacing: 10
                readonly property real tileWidth: (width - (columns - 1) * spacing) / columns
                GlassTile {
                    objectName: "helpConnectionTile"
                    width: tiles.tileWidth
                    iconName: "wifi_off"
                    accent: "#F87171"
                    //% "Connection Issues"
                    text: qsTrId("help_connection_issues")
                    //% "1. Check your network connection\n2. Try switching server nodes\n3. Restart the app\n4. Check firewall settings"
                    onClicked: quickHelp.show(text, qsTrId("help_connection_text"))
                }
                GlassTile {
                    objectName: "helpSpeedTile"
                    width: tiles.tileWidth
                    iconName: "speed"
                    accent: "#34D399"
                    //% "Speed Optimization"
                    text: qsTrId("help_speed_optimization")
                    //% "1. Choose closer servers with lower latency\n2. Use Wi-Fi or wired connection\n3. Close bandwidth-heavy background apps\n4. Check local network speed"
                    onClicked: quickHelp.show(text, qsTrId("help_speed_text"))
                }
                GlassTile {
                    objectName: "helpAccountTile"
                    width: tiles.tileWidth
                    iconName: "manage_accounts"
                    accent: "#60A5FA"
                    //% "Account Settings"
                    text: qsTrId("help_account_settings")
                    //% "1. Manage account info in Settings\n2. Change password and bind email\n3. Check subscription status\n4. Manage logged-in devices\n5. To log in on another device, bind your email on the Profile page first, then sign in with email. We allow up to 2 devices only. Avoid frequent device switching to prevent service disruption."
                    onClicked: quickHelp.show(text, qsTrId("help_account_text"))
                }
            }

            Column {
                objectName: "downloadSection"
                visible: info.showDownloads
                width: parent.width
                spacing: 14
                //% "Downloads"
                SectionHeader { text: qsTrId("help_downloads") }
                ActionCard {
                    width: parent.width
                    iconName: "laptop_mac"
                    //% "macOS app won't start after restart?"
                    title: qsTrId("help_mac_start_title")
                    //% "If you encounter issues starting the app on macOS, even after a system restart, please try downloading our offline version."
                    description: qsTrId("help_mac_start_text")
                    //% "Download macOS Offline Version"
                    buttonText: qsTrId("help_download_offline")
                    highlighted: true
                    onTriggered: info.openDownloadPage()
                }
                ActionCard {
                    width: parent.width
                    iconName: "devices"
                    //% "Download More Clients"
                    title: qsTrId("help_more_clients_title")
                    //% "Visit our official website to download clients for different platforms, including Windows, macOS, iOS, Android, etc."
                    description: qsTrId("help_more_clients_text")
                    //% "Visit Official Website"
                    buttonText: qsTrId("help_visit_website")
                    onTriggered: info.openWebsite()
                }
            }

            //% "Support"
            SectionHeader { text: qsTrId("help_support") }
            ActionCard {
                objectName: "contactCard"
                width: parent.width
                iconName: "mail_outline"
                //% "Contact Us"
                title: qsTrId("help_contact_us")
                //% "For any questions, email our technical support team at %1. You can also contact us via the mobile client or the customer service system on our official website."
                description: qsTrId("help_contact_text").arg(info.supportEmail)
                //% "Send Email"
                buttonText: qsTrId("help_send_email")
                highlighted: true
                buttonName: "sendEmailButton"
                onTriggered: info.sendEmail()
            }

            Column {
                objectName: "versionInfo"
                visible: info.packageRead
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 10
                spacing: 4
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: info.appName.toUpperCase()
                    color: Colors.secondaryFontColor
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    font.letterSpacing: 2
                }
                Text {
                    objectName: "versionLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: info.versionLine
                    color: Colors.secondaryFontColor
                    font.pixelSize: 12
                    font.family: "monospace"
                }
            }
        }
    }

    QuickHelpDialog {
        id: quickHelp
        objectName: "quickHelp"
        blurSource: page
    }

    component SectionHeader: Text {
        width: parent ? parent.width : 0
        leftPadding: 4
        topPadding: 6
        font.capitalization: Font.AllUppercase
        color: Colors.secondaryFontColor
        font.pixelSize: 12
        font.weight: Font.Bold
        font.letterSpacing: 1.5
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // A quick-help tile: its icon in a tinted square, the title and a chevron.
    component GlassTile: AbstractButton {
        id: tile
        property string iconName
        property color accent: Colors.priColor
        implicitHeight: 64
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.name: text
        Accessible.role: Accessible.Button
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: GlassCard {
            radius: 16
            color: Qt.rgba(1, 1, 1, tile.down ? 0.10 : tile.hovered ? 0.08 : 0.06)
            FocusRing { control: tile; cornerRadius: 16 }
        }
        contentItem: Item {
            Rectangle {
                id: tileIcon
                x: 14
                width: 38
                height: 38
                radius: 11
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.16)
                MaterialIcon { anchors.centerIn: parent; name: tile.iconName; size: 21; color: tile.accent }
            }
            Text {
                anchors.left: tileIcon.right
                anchors.leftMargin: 12
                anchors.right: tileChevron.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: tile.text
                color: Colors.fontColor
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            MaterialIcon {
                id: tileChevron
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 20
                color: Colors.secondaryFontColor
            }
        }
    }

    // An icon and a title over a description, and a full-width button (filled when highlighted).
    component ActionCard: GlassCard {
        id: card
        property string iconName
        property string title
        property string description
        property string buttonText
        property string buttonName
        property bool highlighted: false
        signal triggered()
        height: cardColumn.implicitHeight + 36
        Column {
            id: cardColumn
            x: 18
            y: 18
            width: card.width - 36
            spacing: 10
            Row {
                spacing: 12
                width: parent.width
                MaterialIcon {
                    id: cardIcon
                    name: card.iconName
                    size: 24
                    color: Colors.priColor
                }
                Text {
                    width: parent.width - cardIcon.width - 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.title
                    color: Colors.fontColor
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
            }
            Text {
                width: parent.width
                text: card.description
                color: Colors.secondaryFontColor
                font.pixelSize: 13
                lineHeight: 1.25
                wrapMode: Text.Wrap
            }
            Loader {
                width: parent.width
                sourceComponent: card.highlighted ? filledButton : outlinedButton
            }
            Component {
                id: filledButton
                PrimaryButton {
                    objectName: card.buttonName
                    // room for the longer captions (Russian) on a narrow window
                    leftPadding: 10
                    rightPadding: 10
                    font.pixelSize: 13
                    fill: "#3B82F6"
                    text: card.buttonText
                    onClicked: card.triggered()
                }
            }
            Component {
                id: outlinedButton
                OutlineButton {
                    objectName: card.buttonName
                    leftPadding: 10
                    rightPadding: 10
                    font.pixelSize: 13
                    text: card.buttonText
                    onClicked: card.triggered()
                }
            }
        }
    }
}
