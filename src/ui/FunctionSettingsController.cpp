/*
 * Keeps what the settings page shows in step with the choices made on it, while the settings
 * actions and the region helper carry those choices out. Region and protection changes reach the
 * members without waiting for the outcome; the VPN mode changes here only once its change is
 * reported as made. The waiting calls may outlive the page, so they look again whether it still
 * exists before touching it.
 */
#include "FunctionSettingsController.h"

#include "catalog/NodeCatalog.h"
#include "connection/ConnectionController.h"
#include "flows/SettingsActions.h"
#include "presentation/LoadingOverlay.h"
#include "presentation/SettingsTexts.h"
#include "utils/ServiceRegistry.h"

#include <QPointer>

namespace {

// Looked up afresh on each call; with no catalog registered the null goes on to the region change
// as it is.
NodeCatalog* catalog() {
    return Services::isRegistered<NodeCatalog>() ? &Services::find<NodeCatalog>() : nullptr;
}

// With no connection controller registered this counts as not connected.
bool connected() {
    return Services::isRegistered<ConnectionController>() &&
           Services::find<ConnectionController>().isConnected();
}

} // namespace

FunctionSettingsController::FunctionSettingsController(QObject* parent)
    : QObject(parent), m_regionCode(SettingsActions::storedRegion().code),
      m_vpnMode(SettingsActions::storedVpnMode()),
      m_siteProtection(SettingsActions::isProtectionOn(SettingsActions::Protection::Site)),
      m_adBlocking(SettingsActions::isProtectionOn(SettingsActions::Protection::Ads)) {}

QString FunctionSettingsController::vpnModeLabel() const {
    return settingstexts::vpnModeLabel(m_vpnMode);
}

QString FunctionSettingsController::vpnModeDescription() const {
    return settingstexts::vpnModeDescription(m_vpnMode);
}

QStringList FunctionSettingsController::vpnModes() const {
    return {SettingsActions::kTunMode, SettingsActions::kMixedMode};
}

// Built by walking vpnModes(), as the descriptions are, so that the same index means the same mode
// in all three lists.
QStringList FunctionSettingsController::vpnModeLabels() const {
    QStringList labels;
    for (const QString& mode : vpnModes())
        labels << settingstexts::vpnModeLabel(mode);
    return labels;
}

QStringList FunctionSettingsController::vpnModeDescriptions() const {
    QStringList descriptions;
    for (const QString& mode : vpnModes())
        descriptions << settingstexts::vpnModeDescription(mode);
    return descriptions;
}

QCoro::Task<> FunctionSettingsController::changeRegion(QString code) {
    // Case does not matter, and whatever is not the other region's code, an empty text included,
    // falls back to China.
    const RegionModel region =
        code.toUpper() == RegionModel::other().code ? RegionModel::other() : RegionModel::china();
    m_regionCode = region.code;
    emit regionChanged();
    QPointer<FunctionSettingsController> page(this);
    const bool switched = co_await settingstexts::applyRegionUnderOverlay(region, catalog());
    // said only while the page is still there
    if (switched && page)
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Success, settingstexts::regionSwitchedText());
}

QCoro::Task<> FunctionSettingsController::changeVpnMode(QString mode) {
    QPointer<FunctionSettingsController> page(this);
    // The wait comes before any member changes, so a refused change leaves the old mode and its
    // label showing.
    const SettingsActions::ModeChange change =
        co_await SettingsActions::changeVpnMode(m_vpnMode, mode, connected());
    if (!change.changed || !page)
        co_return;
    m_vpnMode = mode;
    emit vpnModeChanged();
    LoadingOverlay::instance().toast(LoadingOverlay::Kind::Success, settingstexts::modeChangedText(change));
}

void FunctionSettingsController::setSiteProtection(bool on) {
    SettingsActions::setProtection(SettingsActions::Protection::Site, on); // not awaited
    m_siteProtection = on;
    emit protectionChanged();
}

void FunctionSettingsController::setAdBlocking(bool on) {
    SettingsActions::setProtection(SettingsActions::Protection::Ads, on); // not awaited
    m_adBlocking = on;
    emit protectionChanged();
}
