/*
 * Reads and changes the stored settings for region, VPN mode and protection, for any front end
 * that calls it. Nothing is cached here: each read goes to the preferences, so the last stored
 * value counts. Only a region change reaches beyond storage, by having the catalog fetch the
 * configuration again.
 */
#include "flows/SettingsActions.h"

#include "catalog/NodeCatalog.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"

#include <exception>

namespace {

const QString& keyOf(SettingsActions::Protection protection) {
    return protection == SettingsActions::Protection::Site ? PrefKeys::netProtect : PrefKeys::adsProtect;
}

constexpr int kOn = 1;
constexpr int kOff = 2;

} // namespace

RegionModel SettingsActions::storedRegion() {
    const QString code = StoredChoices::loadSelectedRegion().toUpper();
    if (code == RegionModel::other().code)
        return RegionModel::other();
    return RegionModel::china();
}

QCoro::Task<bool> SettingsActions::applyRegion(RegionModel region, NodeCatalog* catalog) {
    // The steps are not rolled back: if the fetch throws, the result is false but the new region
    // is already stored and its cached configuration cleared.
    try {
        co_await StoredChoices::saveSelectedRegion(region.code);
        // the chosen side's cached configuration goes, so the next one comes from the backend
        co_await StoredChoices::clearCurrentConfig(region == RegionModel::china());
        if (catalog)
            co_await catalog->fetchConfiguration();
    } catch (const std::exception& e) {
        qCWarning(lcCore).noquote() << "region change failed: " + QString::fromUtf8(e.what());
        co_return false;
    }
    qCInfo(lcCore).noquote() << "region now " + region.code;
    co_return true;
}

QString SettingsActions::storedVpnMode() {
    return StoredChoices::getMacVpnMode();
}

QCoro::Task<SettingsActions::ModeChange> SettingsActions::changeVpnMode(QString current, QString chosen,
                                                                        bool connected) {
    ModeChange change;
    // Choosing the same mode writes nothing and leaves both flags false, even while connected.
    if (chosen == current)
        co_return change;
    co_await StoredChoices::setMacVpnMode(chosen);
    change.changed = true;
    change.whileConnected = connected;
    co_return change;
}

bool SettingsActions::isProtectionOn(Protection protection) {
    // Any stored value other than 1 reads as off; only a missing one falls back to on.
    return Preferences::getData<int>(keyOf(protection), kOn) == kOn;
}

QCoro::Task<bool> SettingsActions::setProtection(Protection protection, bool on) {
    co_return co_await Preferences::setData(keyOf(protection), on ? kOn : kOff);
}
