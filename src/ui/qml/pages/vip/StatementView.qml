import QtQuick
import Orvane

// The subscription statement and the three legal documents it refers to.
Rectangle {
    id: statement
    signal legalRequested(int document)
    height: body.implicitHeight + 32
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.04)
    border.color: Qt.rgba(1, 1, 1, 0.08)
    function link(document, text) {
        return "<a href=\"" + document + "\">" + text.replace(/ /g, "&nbsp;") + "</a>"
    }

    Column {
        id: body
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10
        Row {
            spacing: 6
            MaterialIcon { name: "info_outline"; size: 18; color: Colors.secondaryFontColor; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                //% "Description"
                text: qsTrId("vip_description")
                color: Colors.fontColor
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
        Text {
            width: parent.width
            //% "Subscription auto-renews and is charged to iTunes Account. Manage or cancel in Account Settings anytime. Unused free trial is forfeited upon purchase."
            text: qsTrId("vip_statement")
            color: Colors.secondaryFontColor
            font.pixelSize: 12
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
        Rectangle { width: parent.width; height: 1; color: Colors.dividerColor }
        // the three documents, centred, wrapping as a whole when a language needs the room
        Text {
            objectName: "legalLinks"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            font.pixelSize: 12
            color: Colors.dividerColor
            linkColor: Colors.priColor
            lineHeight: 1.3
            //% "Auto-renewal Agreement"
            readonly property string autoRenewal: qsTrId("vip_auto_renewal")
            text: statement.link(3, autoRenewal) + "&nbsp;&nbsp;|&nbsp;&nbsp;"
                  + statement.link(1, qsTrId("agree_terms_inline")) + "&nbsp;&nbsp;|&nbsp;&nbsp;"
                  + statement.link(2, qsTrId("agree_privacy_policy"))
            onLinkActivated: link => statement.legalRequested(parseInt(link))
            HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
        }
    }
}
