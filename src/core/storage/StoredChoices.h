#pragma once

#include "model/LoginInfo.h"

#include <QCoro/QCoroTask>
#include <QString>

// Typed access to the preference keys that several parts of the program share.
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

class StoredChoices {
public:
    static QString getCurrentProxyNodeName();
    static QCoro::Task<bool> setCurrentProxyNodeName(QString tag);
    static QString getCurrentProxyShowName();
    static QCoro::Task<bool> setCurrentProxyShowName(QString text);

    // The token goes to the credential store; the rest of the record to "token_info". False when
    // either was not stored; a token the credential store did not take is still held in memory
    // for this run, so the session goes on.
    static QCoro::Task<bool> cacheLoginInfo(LoginInfo login);
    static QCoro::Task<bool> cacheUUID(QString uuid);
    // Joins "token_info" with the token from the credential store. A record stored by an older
    // version that still carries its token has that token moved into the credential store.
    // Throws when "token_info" is not JSON.
    static QCoro::Task<LoginInfo> getLoginInfo();

    static QString currentConfigKey(bool isChina);
    static QCoro::Task<bool> setCurrentConfig(bool isChina, QString text);
    static QString getCurrentConfig(bool isChina);
    static QCoro::Task<bool> clearCurrentConfig(bool isChina);

    static QCoro::Task<> saveSelectedRegion(QString code);
    static QString loadSelectedRegion();
    static QCoro::Task<> saveFirstSelectedRegion();
    static bool loadIsFirstSelectedRegion();

    static QString getMacVpnMode();
    static QCoro::Task<bool> setMacVpnMode(QString mode);
};
