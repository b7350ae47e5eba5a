#pragma once

#include "model/LoginInfo.h"
#include "storage/PreferenceKeys.h"

#include <QCoro/QCoroTask>
#include <QString>

// Typed access to the stored values that several parts of the program share.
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
