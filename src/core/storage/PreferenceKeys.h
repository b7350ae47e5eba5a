#pragma once

#include <QString>

// The preference store's keys: every value the program keeps between runs.
namespace PrefKeys {
inline const QString lan = QStringLiteral("lan");
inline const QString language = QStringLiteral("language");
inline const QString themeMode = QStringLiteral("theme_mode");
inline const QString deviceId = QStringLiteral("tessel_uuid");
inline const QString subUuid = QStringLiteral("sub_uuid");
inline const QString tokenInfo = QStringLiteral("token_info");
inline const QString version = QStringLiteral("version");
inline const QString currentProxy = QStringLiteral("kro_current_proxy");
inline const QString currentProxyShowName = QStringLiteral("kro_current_proxy_show_name");
inline const QString currentConfigPrefix = QStringLiteral("current_config-");
inline const QString selectedRegion = QStringLiteral("selected_region");
inline const QString firstSelectedRegion = QStringLiteral("first_selected_region");
inline const QString cachedGeoInfo = QStringLiteral("cached_geo_info");
inline const QString macVpnMode = QStringLiteral("mac_vpn_mode");
inline const QString welcomeDialogShown = QStringLiteral("welcome_dialog_shown");
inline const QString userConsentAccepted = QStringLiteral("userConsentAccepted");
// A digest of the last server announcement shown, so that each text is announced once.
inline const QString lastAnnouncementDigest = QStringLiteral("last_announcement_digest");
inline const QString netProtect = QStringLiteral("net_protect");
inline const QString adsProtect = QStringLiteral("ads_protect");
inline const QString hasRated = QStringLiteral("hasRated");
inline const QString appLaunchCount = QStringLiteral("appLaunchCount");
inline const QString reviewCount = QStringLiteral("reviewCount");
inline const QString lastReviewRequestTime = QStringLiteral("lastReviewRequestTime");
inline const QString consecutiveRejections = QStringLiteral("consecutiveRejections");
inline const QString lastRejectedTime = QStringLiteral("lastRejectedTime");
// Which network service the system proxy points at our core ({"service", "pid"}), and the core
// we run ({"pid", "executable"}): start-up repairs what a crash left from these two, so a
// sign-out's wipe of the preferences keeps them.
inline const QString systemProxyPointedService = QStringLiteral("system_proxy_pointed_service");
inline const QString coreProcess = QStringLiteral("core_process");
} // namespace PrefKeys
