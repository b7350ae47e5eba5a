import QtQuick
import QtQuick.Controls
import Orvane

// The function settings: the server region, the language, the VPN mode for the next
// connection, and the two protection switches, over the help centre's dark background.
Page {
    id: page
    objectName: "functionSettingsPage"
    background: PremiumBackground {}
    readonly property alias settings: settings
    // Made when first opened (the mode sheet's fixed texts need another script's font).
    readonly property QtObject regionModal: regionModalOnDemand.item
    readonly property QtObject modeSheet: modeSheetOnDemand.item

    FunctionSettingsController { id: settings }

    function push(component, properties) {
        if (page.StackView.view)
            page.StackView.view.push(component, properties || {})
    }

    Component { id: languagePage; LanguagePage {} }
    function openLanguagePage() { page.push(languagePage) }

    TopBar {
        id: bar
        y: Shell.topInset
        width: parent.width
        //% "Advanced Settings"
        title: qsTrId("settings_advanced")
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
            spacing: 16

            GlassCard {
                width: parent.width
                height: first.height + 8
                Column {
                    id: first
                    x: 4
                    y: 4
                    width: parent.width - 8
                    SettingsRow {
                        objectName: "regionRow"
                        width: parent.width
                        clickable: false
                        iconName: "public"
                        tint: "#22D3EE"
                        //% "Region Selection"
                        text: qsTrId("settings_region")
                        //% "Select Server Region"
                        subtitle: qsTrId("settings_region_subtitle")
                        RegionButton {
                            objectName: "regionButton"
                            regionCode: settings.regionCode
                            onClicked: (regionModalOnDemand.popup() as RegionModal).show(settings.regionCode)
                        }
                    }
                    Divider {}
                    SettingsRow {
                        objectName: "languageRow"
                        width: parent.width
                        iconName: "language"
                        tint: "#60A5FA"
                        //% "Language"
                        text: qsTrId("settings_language")
                        onClicked: page.openLanguagePage()
                    }
                    Divider {}
                    SettingsRow {
                        objectName: "vpnModeRow"
                        width: parent.width
                        iconName: "tune"
                        tint: "#A78BFA"
                        text: "VPN 模式"
                        subtitle: settings.vpnModeDescription
                        onClicked: modeSheetOnDemand.open()
                        Text {
                            objectName: "vpnModeLabel"
                            text: settings.vpnModeLabel
                            color: Colors.priColor
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }

            GlassCard {
                width: parent.width
                height: second.height + 8
                Column {
                    id: second
                    x: 4
                    y: 4
                    width: parent.width - 8
                    SettingsRow {
                        objectName: "siteProtectionRow"
                        width: parent.width
                        iconName: "shield"
                        tint: "#34D399"
                        //% "Site Protection"
                        text: qsTrId("settings_site_protection")
                        onClicked: settings.setSiteProtection(!settings.siteProtection)
                        SettingsSwitch {
                            id: siteSwitch
                            objectName: "siteProtectionSwitch"
                            checked: settings.siteProtection
                            Accessible.name: qsTrId("settings_site_protection")
                            onToggled: settings.setSiteProtection(checked)
                        }
                    }
                    Divider {}
                    SettingsRow {
                        objectName: "adBlockingRow"
                        width: parent.width
                        iconName: "ads_click"
                        tint: "#F59E0B"
                        //% "Ad Blocking"
                        text: qsTrId("settings_ad_blocking")
                        onClicked: settings.setAdBlocking(!settings.adBlocking)
                        SettingsSwitch {
                            id: adSwitch
                            objectName: "adBlockingSwitch"
                            checked: settings.adBlocking
                            Accessible.name: qsTrId("settings_ad_blocking")
                            onToggled: settings.setAdBlocking(checked)
                        }
                    }
                }
            }
        }
    }

    component Divider: Rectangle {
        x: 64
        width: parent.width - 78
        height: 1
        color: Qt.rgba(1, 1, 1, 0.07)
    }

    PopupOnDemand {
        id: regionModalOnDemand
        sourceComponent: RegionModal {
            blurSource: page
            onRegionChosen: code => settings.chooseRegion(code)
        }
    }
    PopupOnDemand {
        id: modeSheetOnDemand
        sourceComponent: VpnModeSheet {
            modes: settings.vpnModes
            labels: settings.vpnModeLabels
            descriptions: settings.vpnModeDescriptions
            currentMode: settings.vpnMode
            onModeChosen: mode => settings.chooseVpnMode(mode)
        }
    }
}
