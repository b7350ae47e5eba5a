import QtQuick
import QtQuick.Controls
import Orvane

// The card that says who is signed in: avatar, name with a copy control, the device-scope
// badge, the membership end or the not-a-member notice with a refresh control, and "Login" or
// "Logout". It drops in from above once, with an elastic settle.
Rectangle {
    id: card
    required property AccountPanelController account
    signal loginRequested()
    signal logoutRequested()

    implicitHeight: 160
    radius: 18
    color: Colors.surfaceColor
    opacity: 0
    property real drop: -0.5
    transform: Translate { y: card.height * card.drop }
    ParallelAnimation {
        running: true
        NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: 800; easing.type: Easing.OutQuad }
        NumberAnimation { target: card; property: "drop"; from: -0.5; to: 0; duration: 800; easing.type: Easing.OutElastic }
    }

    Image {
        id: avatar
        x: 18
        y: 18
        width: 64
        height: 64
        source: "qrc:/assets/images/vip/member.png"
        sourceSize.width: 64 * Screen.devicePixelRatio
        fillMode: Image.PreserveAspectFit
        smooth: true
        Accessible.ignored: true
    }

    Row {
        id: nameRow
        anchors.left: avatar.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 18
        y: avatar.y + 6
        spacing: 6
        Text {
            id: name
            objectName: "userName"
            width: Math.min(implicitWidth, nameRow.width - copy.width - nameRow.spacing)
            text: card.account.shownName
            color: Colors.fontColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AbstractButton {
            id: copy
            objectName: "copyNameButton"
            width: 26
            height: 26
            anchors.verticalCenter: name.verticalCenter
            focusPolicy: Qt.StrongFocus
            //% "Copy user name"
            Accessible.name: qsTrId("header_copy_name")
            Accessible.role: Accessible.Button
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            Keys.onReturnPressed: clicked()
            onClicked: card.account.copyName()
            background: Rectangle {
                radius: 6
                color: "transparent"
                border.width: copy.activeFocus ? 1 : 0
                border.color: Colors.priColor
            }
            contentItem: MaterialIcon { name: "content_copy"; size: 16; color: Colors.secondaryFontColor }
        }
    }

    Rectangle {
        id: badge
        objectName: "deviceBadge"
        visible: card.account.badgeText !== ""
        anchors.left: nameRow.left
        anchors.top: nameRow.bottom
        anchors.topMargin: 8
        width: badgeLabel.implicitWidth + 16
        height: 22
        radius: 11
        color: Qt.rgba(Colors.priColor.r, Colors.priColor.g, Colors.priColor.b, 0.2)
        Text {
            id: badgeLabel
            anchors.centerIn: parent
            text: card.account.badgeText
            color: Colors.priColor
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    Rectangle {
        id: timePill
        objectName: "membershipPill"
        x: 18
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        // the room left of the refresh control and the button
        readonly property real room: card.width - 36 - refresh.width - 6 - action.width - 8
        width: Math.min(pillRow.implicitWidth + 20, room)
        height: 32
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.06)
        Row {
            id: pillRow
            anchors.verticalCenter: parent.verticalCenter
            x: 10
            spacing: 4
            MaterialIcon { name: "schedule"; size: 15; color: Colors.secondaryFontColor; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "membershipText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, timePill.room - 39)
                text: card.account.membershipText
                color: Colors.fontColor
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
    }
    AbstractButton {
        id: refresh
        objectName: "refreshButton"
        anchors.left: timePill.right
        anchors.leftMargin: 6
        anchors.verticalCenter: timePill.verticalCenter
        width: 30
        height: 30
        focusPolicy: Qt.StrongFocus
        //% "Refresh membership"
        Accessible.name: qsTrId("header_refresh")
        Accessible.role: Accessible.Button
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        Keys.onReturnPressed: clicked()
        onClicked: card.account.refresh()
        background: Rectangle {
            radius: 16
            color: Qt.rgba(1, 1, 1, refresh.down ? 0.14 : 0.06)
            border.width: refresh.activeFocus ? 1 : 0
            border.color: Colors.priColor
        }
        contentItem: MaterialIcon { name: "refresh"; size: 18; color: Colors.fontColor }
    }
    PrimaryButton {
        id: action
        objectName: "accountActionButton"
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: timePill.verticalCenter
        implicitHeight: 32
        leftPadding: 12
        rightPadding: 12
        font.pixelSize: 13
        width: Math.max(80, implicitWidth)
        //% "Logout"
        text: card.account.emailAccount ? qsTrId("header_logout")
            //% "Login"
            : qsTrId("header_login")
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        onClicked: card.account.emailAccount ? card.logoutRequested() : card.loginRequested()
    }
}
