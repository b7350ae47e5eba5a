/*
 * Carries out the choices made in the settings: region, VPN mode and the two protections. Each is
 * read from and written to stored preferences, and a region change also fetches a new
 * configuration, so it can take time and fail.
 */
#include "service/SettingsActions.h"

#include "service/ConnectionController.h"
#include "service/NodeCatalog.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <exception>

namespace {

const QString& keyOf(SettingsActions::Protection protection) {
    return protection == SettingsActions::Protection::Site ? PrefKeys::netProtect : PrefKeys::adsProtect;
}

// The stored form of a protection switch. Changing these numbers would misread values that are
// already saved.
constexpr int kOn = 1;
constexpr int kOff = 2;

} // namespace

// The stored code is compared in upper case; an empty or unknown one falls back to China.
RegionModel SettingsActions::storedRegion() {
    const QString code = StoredChoices::loadSelectedRegion().toUpper();
    if (code == RegionModel::other().code)
        return RegionModel::other();
    return RegionModel::china();
}

// The region is saved before the fetch, so it stays chosen even if the fetch throws. The spinner
// is dismissed here only on failure; after true, closing it is left to the caller.
QCoro::Task<bool> SettingsActions::applyRegion(RegionModel region) {
    LoadingOverlay& overlay = LoadingOverlay::instance();
    //% "Loading..."
    overlay.showSpinner(qtTrId("common_loading"));
    try {
        co_await StoredChoices::saveSelectedRegion(region.code);
        // the chosen side's cached configuration goes, so the next one comes from the backend
        co_await StoredChoices::clearCurrentConfig(region == RegionModel::china());
        if (Services::isRegistered<NodeCatalog>())
            co_await Services::find<NodeCatalog>().fetchConfiguration();
    } catch (const std::exception& e) {
        qCWarning(lcCore).noquote() << "region change failed: " + QString::fromUtf8(e.what());
        overlay.dismiss();
        co_return false;
    }
    qCInfo(lcCore).noquote() << "region now " + region.code;
    co_return true;
}

QString SettingsActions::regionSwitchedText() {
    //% "Switch success"
    return qtTrId("common_switch_success");
}

QString SettingsActions::storedVpnMode() {
    return StoredChoices::getMacVpnMode();
}

QString SettingsActions::vpnModeLabel(const QString& mode) {
    return mode == kMixedMode ? QStringLiteral("代理模式") : QStringLiteral("TUN 模式");
}

QString SettingsActions::vpnModeDescription(const QString& mode) {
    return mode == kMixedMode ? QStringLiteral("通过系统代理转发流量，兼容性更高")
                              : QStringLiteral("接管系统流量，启动和停止时需要系统授权");
}

// Choosing the current mode stores nothing and returns an unmodified ModeChange. Otherwise the
// message depends on whether a connection is up, since the running one keeps its old mode until it
// is reconnected.
QCoro::Task<SettingsActions::ModeChange> SettingsActions::changeVpnMode(QString current, QString chosen) {
    ModeChange change;
    if (chosen == current)
        co_return change;
    co_await StoredChoices::setMacVpnMode(chosen);
    change.changed = true;
    const bool connected = Services::isRegistered<ConnectionController>() &&
                           Services::find<ConnectionController>().isConnected();
    change.message = connected ? QStringLiteral("模式已切换，请断开后重新连接生效")
                               : QStringLiteral("模式已切换，下次连接时生效");
    co_return change;
}

// A protection that was never set counts as on, through the default value.
bool SettingsActions::isProtectionOn(Protection protection) {
    return Preferences::getData<int>(keyOf(protection), kOn) == kOn;
}

QCoro::Task<bool> SettingsActions::setProtection(Protection protection, bool on) {
    co_return co_await Preferences::setData(keyOf(protection), on ? kOn : kOff);
}
