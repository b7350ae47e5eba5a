/*
 * Gives the shared preference values their keys, types and defaults on top of Preferences. Reads
 * are synchronous and answer the default while the store is closed; writes are coroutines that
 * open it when needed. The login record is split on saving, with the token going to
 * CredentialStore and the rest to Preferences, and getLoginInfo() joins the two again.
 */
#include "storage/StoredChoices.h"

#include "model/Regions.h"
#include "storage/CredentialStore.h"
#include "storage/Preferences.h"
#include "utils/Log.h"

QString StoredChoices::getCurrentProxyNodeName() {
    return Preferences::getData<QString>(PrefKeys::currentProxy, regions::kAutomaticTag);
}

QCoro::Task<bool> StoredChoices::setCurrentProxyNodeName(QString tag) {
    co_return co_await Preferences::setData(PrefKeys::currentProxy, tag);
}

// The default has the same shape as a label: a display text, a comma, then the automatic tag.
QString StoredChoices::getCurrentProxyShowName() {
    return Preferences::getData<QString>(PrefKeys::currentProxyShowName,
                                         QStringLiteral("自动连接,") + regions::kAutomaticTag);
}

QCoro::Task<bool> StoredChoices::setCurrentProxyShowName(QString text) {
    co_return co_await Preferences::setData(PrefKeys::currentProxyShowName, text);
}

QCoro::Task<bool> StoredChoices::cacheLoginInfo(LoginInfo login) {
    // A login without a uuid leaves the one cached earlier in place. The result of this write does
    // not count towards the return value.
    if (!login.uuid.isEmpty())
        co_await cacheUUID(login.uuid);
    // An empty token makes writeToken() delete the stored one, so false means an unconfirmed
    // deletion in that case; the two warnings below keep these apart.
    const bool tokenStored = co_await CredentialStore::writeToken(login.token);
    // The session goes on with the token held in memory; only the next start loses it.
    if (!tokenStored && !login.token.isEmpty())
        qCWarning(lcStorage) << "the session token is not in the credential store, only in memory:"
                                " the next start will have to sign in again";
    else if (!tokenStored)
        qCWarning(lcStorage) << "the credential store did not confirm that the old session token is gone";
    Json record = login.toJson();
    // The token must leave the record before setMapData(), or it would end up in the preference
    // file as plain JSON.
    record.erase("token");
    const bool recordStored = co_await Preferences::setMapData(record);
    co_return tokenStored&& recordStored;
}

QCoro::Task<bool> StoredChoices::cacheUUID(QString uuid) {
    co_return co_await Preferences::setData(PrefKeys::subUuid, uuid);
}

QCoro::Task<LoginInfo> StoredChoices::getLoginInfo() {
    Json record = co_await Preferences::getMap(Json::object());
    LoginInfo login = LoginInfo::fromJson(record);
    // A record that still has the key is answered with its own token, and the credential store is
    // not read.
    if (record.contains("token")) {
        // Move a token left in the preference file by an older version to where it belongs.
        if (!login.token.isEmpty() && co_await CredentialStore::writeToken(login.token)) {
            // Erased after the store has confirmed the token, so a failed move leaves the record
            // as it was and the next call tries again.
            record.erase("token");
            co_await Preferences::setMapData(record);
            qCInfo(lcStorage) << "moved the stored session token into the credential store";
        }
        co_return login;
    }
    login.token = co_await CredentialStore::readToken();
    co_return login;
}

// Gives "current_config-1" for China and "current_config-2" otherwise. Setting, reading and
// clearing all build the key here, so a change would orphan the configurations already stored.
QString StoredChoices::currentConfigKey(bool isChina) {
    return PrefKeys::currentConfigPrefix + (isChina ? QStringLiteral("1") : QStringLiteral("2"));
}

QCoro::Task<bool> StoredChoices::setCurrentConfig(bool isChina, QString text) {
    co_return co_await Preferences::setData(currentConfigKey(isChina), text);
}

QString StoredChoices::getCurrentConfig(bool isChina) {
    return Preferences::getData<QString>(currentConfigKey(isChina), {});
}

QCoro::Task<bool> StoredChoices::clearCurrentConfig(bool isChina) {
    // Preferences::remove() does nothing on a closed store, so true would claim a removal that
    // never took place. With the store open, a key that was not there also yields true.
    if (!Preferences::isOpen())
        co_return false;
    co_await Preferences::remove(currentConfigKey(isChina));
    co_return true;
}

// Saving a region also ends the first-selection state, so loadIsFirstSelectedRegion() answers
// false from then on.
QCoro::Task<> StoredChoices::saveSelectedRegion(QString code) {
    co_await Preferences::setData(PrefKeys::firstSelectedRegion, false);
    co_await Preferences::setData(PrefKeys::selectedRegion, code);
}

// "cn" is also the answer when nothing was saved, so this value alone does not show that a region
// was chosen.
QString StoredChoices::loadSelectedRegion() {
    return Preferences::getData<QString>(PrefKeys::selectedRegion, QStringLiteral("cn"));
}

QCoro::Task<> StoredChoices::saveFirstSelectedRegion() {
    co_await Preferences::setData(PrefKeys::firstSelectedRegion, false);
}

// A missing key means true. Both savers write false and nothing in this class writes true, so it
// takes removing the key to bring the state back.
bool StoredChoices::loadIsFirstSelectedRegion() {
    return Preferences::getData<bool>(PrefKeys::firstSelectedRegion, true);
}

QString StoredChoices::getMacVpnMode() {
    return Preferences::getData<QString>(PrefKeys::macVpnMode, QStringLiteral("tun"));
}

// The mode is stored as given, without a check against known values.
QCoro::Task<bool> StoredChoices::setMacVpnMode(QString mode) {
    co_return co_await Preferences::setData(PrefKeys::macVpnMode, mode);
}
