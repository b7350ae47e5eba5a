/*
 * Supplies the wording for the connection mode and region settings, and runs a region change while
 * the overlay shows its spinner.
 */
#include "presentation/SettingsTexts.h"

#include "presentation/LoadingOverlay.h"

#include <QCoreApplication>

namespace settingstexts {

QString vpnModeLabel(const QString& mode) {
    return mode == SettingsActions::kMixedMode ? QStringLiteral("代理模式") : QStringLiteral("TUN 模式");
}

QString vpnModeDescription(const QString& mode) {
    return mode == SettingsActions::kMixedMode ? QStringLiteral("通过系统代理转发流量，兼容性更高")
                                               : QStringLiteral("接管系统流量，启动和停止时需要系统授权");
}

QString modeChangedText(const SettingsActions::ModeChange& change) {
    // An unchanged mode gives an empty text, so there is nothing to announce.
    if (!change.changed)
        return {};
    return change.whileConnected ? QStringLiteral("模式已切换，请断开后重新连接生效")
                                 : QStringLiteral("模式已切换，下次连接时生效");
}

QString regionSwitchedText() {
    //% "Switch success"
    return qtTrId("common_switch_success");
}

QCoro::Task<bool> applyRegionUnderOverlay(RegionModel region, NodeCatalog* catalog) {
    LoadingOverlay& overlay = LoadingOverlay::instance();
    //% "Loading..."
    overlay.showSpinner(qtTrId("common_loading"));
    const bool applied = co_await SettingsActions::applyRegion(region, catalog);
    // Only a failure takes the spinner down here. On success it is left up, and the caller, told
    // by the true result, follows with its own notice.
    if (!applied)
        overlay.dismiss();
    co_return applied;
}

} // namespace settingstexts
