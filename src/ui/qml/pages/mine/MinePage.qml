import QtQuick
import QtQuick.Controls
import Orvane

// The account menu: who is signed in, and the ways to membership, support, binding, settings,
// help, sharing, about and, for an e-mail account, account deletion.
Page {
    id: page
    objectName: "minePage"
    background: Rectangle { color: Colors.bgColor }
    readonly property alias account: account

    AccountPanelController { id: account }
    Component.onCompleted: account.pageOpened()

    function push(component, properties) {
        if (page.StackView.view)
            page.StackView.view.push(component, properties || {})
    }
    Component { id: loginPage; LoginPage {} }
    Component { id: bindPage; BindPage {} }
    Component { id: functionSettingsPage; FunctionSettingsPage {} }
    Component { id: helpCenterPage; HelpCenterPage {} }
    Component { id: aboutPage; AboutPage {} }
    Component { id: vipPage; VipPage {} }

    // top bar: back control (when there is somewhere to go back to) and the title
    Item {
        id: bar
        y: Shell.topInset
        width: parent.width
        height: 44
        AbstractButton {
            id: back
            objectName: "mineBackButton"
            visible: page.StackView.view !== null && page.StackView.index > 0
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("a11y_back")
            Accessible.role: Accessible.Button
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            Keys.onReturnPressed: clicked()
            onClicked: page.StackView.view.pop()
            background: Rectangle {
                radius: 10
                color: Qt.rgba(1, 1, 1, back.down ? 0.14 : 0.08)
                border.width: back.activeFocus ? 1 : 0
                border.color: Colors.priColor
            }
            contentItem: MaterialIcon { name: "arrow_back_ios_new"; size: 18; color: Colors.fontColor }
        }
        Text {
            anchors.centerIn: parent
            //% "Mine"
            text: qsTrId("mine_title")
            color: Colors.fontColor
            font.pixelSize: 17
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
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
            y: 8
            spacing: 14

            HeaderView {
                objectName: "headerView"
                width: parent.width
                account: account
                onLoginRequested: page.push(loginPage)
                onLogoutRequested: logoutDialog.open()
            }

            MenuSection {
                width: parent.width
                MenuEntry {
                    objectName: "premiumEntry"
                    width: parent.width
                    //% "Premium Member"
                    text: qsTrId("mine_premium_member")
                    iconSource: "qrc:/assets/images/vipbar.png"
                    tint: "#F5B942"
                    onClicked: page.push(vipPage, { showBack: true })
                }
                MenuEntry {
                    objectName: "supportEntry"
                    width: parent.width
                    //% "Contact Support"
                    text: qsTrId("mine_contact_support")
                    iconSource: "qrc:/assets/images/vipbar.png"
                    tint: "#F5B942"
                    onClicked: Shell.openUrl(account.supportUrl())
                }
            }
            MenuSection {
                width: parent.width
                MenuEntry {
                    objectName: "multiLoginEntry"
                    width: parent.width
                    //% "Multi-Login"
                    text: qsTrId("mine_multi_login")
                    iconSource: "qrc:/assets/images/mine/email.png"
                    onClicked: page.push(bindPage)
                }
            }
            MenuSection {
                width: parent.width
                MenuEntry {
                    objectName: "settingsEntry"
                    width: parent.width
                    //% "Advanced Settings"
                    text: qsTrId("settings_advanced")
                    iconSource: "qrc:/assets/images/mine/setting.png"
                    onClicked: page.push(functionSettingsPage)
                }
                MenuEntry {
                    objectName: "helpEntry"
                    width: parent.width
                    //% "Help"
                    text: qsTrId("mine_help")
                    iconName: "help_outline"
                    onClicked: page.push(helpCenterPage)
                }
                MenuEntry {
                    objectName: "shareEntry"
                    width: parent.width
                    //% "Share App"
                    text: qsTrId("mine_share_app")
                    iconSource: "qrc:/assets/images/mine/share.png"
                    onClicked: Sharing.shareApp()
                }
            }
            MenuSection {
                width: parent.width
                MenuEntry {
                    objectName: "aboutEntry"
                    width: parent.width
                    //% "About Us"
                    text: qsTrId("about_title")
                    iconSource: "qrc:/assets/images/mine/about.png"
                    onClicked: page.push(aboutPage)
                }
            }
            MenuSection {
                visible: account.emailAccount
                width: parent.width
                MenuEntry {
                    objectName: "deleteAccountEntry"
                    width: parent.width
                    //% "Delete Account"
                    text: qsTrId("mine_delete_account")
                    iconName: "person_remove"
                    tint: "#FF5A5F"
                    titleColor: "#FF5A5F"
                    onClicked: {
                        if (account.mayDelete())
                            deleteDialog.open()
                    }
                }
            }
        }
    }

    // The sign-out question is fixed Chinese text in every language.
    PopupOnDemand {
        id: logoutDialog
        sourceComponent: ConfirmDialog {
            objectName: "logoutDialog"
            title: "提示!"
            message: "您确定要退出登录吗"
            cancelText: "取消"
            confirmText: "确定"
            onConfirmed: account.logout()
        }
    }
    PopupOnDemand {
        id: deleteDialog
        sourceComponent: ConfirmDialog {
            objectName: "deleteDialog"
            //% "Confirm Deletion"
            title: qsTrId("mine_confirm_deletion")
            //% "All data will be cleared after deletion. Are you sure you want to delete your account?"
            message: qsTrId("mine_deletion_warning")
            //% "Cancel"
            cancelText: qsTrId("common_cancel")
            //% "Confirm"
            confirmText: qsTrId("common_confirm")
            confirmColor: "#FF5A5F"
            onConfirmed: account.deleteAccount()
        }
    }
}
