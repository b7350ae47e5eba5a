/*
 * Keeps the client's remembered choices, login record and configuration texts in the preferences
 * through SpUtil. A login is split in two: the session token goes to CredentialStore, the other
 * fields to the preference map, and getLoginInfo joins them again. Getters of single values name
 * the fallback to use when nothing is stored.
 */
#include "storage/CacheUtils.h"

#include "storage/CredentialStore.h"
#include "storage/SpUtil.h"
#include "utils/Log.h"

QString CacheUtils::getCurrentProxyNodeName() {
    return SpUtil::getData<QString>(PrefKeys::currentProxy, QStringLiteral("ALL-auto"));
}

QCoro::Task<bool> CacheUtils::setCurrentProxyNodeName(QString tag) {
    co_return co_await SpUtil::setData(PrefKeys::currentProxy, tag);
}

QString CacheUtils::getCurrentProxyShowName() {
    return SpUtil::getData<QString>(PrefKeys::currentProxyShowName, QStringLiteral("自动连接,ALL-auto"));
}

QCoro::Task<bool> CacheUtils::setCurrentProxyShowName(QString text) {
    co_return co_await SpUtil::setData(PrefKeys::currentProxyShowName, text);
}

QCoro::Task<bool> CacheUtils::cacheLoginInfo(LoginInfo login) {
    // An empty uuid is skipped so that it cannot overwrite one stored earlier; a failed write here
    // does not affect the result.
    if (!login.uuid.isEmpty())
        co_await cacheUUID(login.uuid);
    const bool tokenStored = co_await CredentialStore::writeToken(login.token);
    // The session goes on with the token held in memory; only the next start loses it.
    if (!tokenStored && !login.token.isEmpty())
        qCWarning(lcStorage) << "the session token is not in the credential store, only in memory:"
                                " the next start will have to sign in again";
    else if (!tokenStored)
        qCWarning(lcStorage) << "the credential store did not confirm that the old session token is gone";
    Json record = login.toJson();
    // Must happen before setMapData, or the token would land in the preferences and getLoginInfo
    // would treat it as one still to be moved.
    record.erase("token");
    const bool recordStored = co_await SpUtil::setMapData(record);
    co_return tokenStored && recordStored;
}

QCoro::Task<bool> CacheUtils::cacheUUID(QString uuid) { co_return co_await SpUtil::setData(PrefKeys::subUuid, uuid); }

QCoro::Task<LoginInfo> CacheUtils::getLoginInfo() {
    Json record = co_await SpUtil::getMap(Json::object());
    LoginInfo login = LoginInfo::fromJson2(record);
    if (record.contains("token")) {
        // Move a token left in the preference file by an older version to where it belongs.
        if (!login.token.isEmpty() && co_await CredentialStore::writeToken(login.token)) {
            // Erased only after the credential store has taken the token; if that write fails, the
            // record stays whole and the next call tries again.
            record.erase("token");
            co_await SpUtil::setMapData(record);
            qCInfo(lcStorage) << "moved the stored session token into the credential store";
        }
        co_return login;
    }
    login.token = co_await CredentialStore::readToken();
    co_return login;
}

// Set, get and clear share this key: true gives the prefix plus "1", false the prefix plus "2".
// Changing a suffix would orphan stored texts.
QString CacheUtils::currentConfigKey(bool isChina) {
    return PrefKeys::currentConfigPrefix + (isChina ? QStringLiteral("1") : QStringLiteral("2"));
}

QCoro::Task<bool> CacheUtils::setCurrentConfig(bool isChina, QString text) {
    co_return co_await SpUtil::setData(currentConfigKey(isChina), text);
}

QString CacheUtils::getCurrentConfig(bool isChina) { return SpUtil::getData<QString>(currentConfigKey(isChina), {}); }

QCoro::Task<bool> CacheUtils::clearCurrentConfig(bool isChina) {
    // False means the store was not open; true does not tell whether a text was there to remove.
    if (!SpUtil::isOpen())
        co_return false;
    co_await SpUtil::remove(currentConfigKey(isChina));
    co_return true;
}

QCoro::Task<> CacheUtils::saveSelectedRegion(QString code) {
    // Choosing a region also ends the first-selection state that loadIsFirstSelectedRegion
    // reports.
    co_await SpUtil::setData(PrefKeys::firstSelectedRegion, false);
    co_await SpUtil::setData(PrefKeys::selectedRegion, code);
}

QString CacheUtils::loadSelectedRegion() { return SpUtil::getData<QString>(PrefKeys::selectedRegion, QStringLiteral("cn")); }

QCoro::Task<> CacheUtils::saveFirstSelectedRegion() { co_await SpUtil::setData(PrefKeys::firstSelectedRegion, false); }

bool CacheUtils::loadIsFirstSelectedRegion() { return SpUtil::getData<bool>(PrefKeys::firstSelectedRegion, true); }

QString CacheUtils::getMacVpnMode() { return SpUtil::getData<QString>(PrefKeys::macVpnMode, QStringLiteral("tun")); }

QCoro::Task<bool> CacheUtils::setMacVpnMode(QString mode) { co_return co_await SpUtil::setData(PrefKeys::macVpnMode, mode); }
