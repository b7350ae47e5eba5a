/*
 * Sets up the loading overlay, creates the core service and turns the platform's connectivity
 * signals into background work and delayed login events; it also decides and stores whether the
 * user counts as being in China. Network watching begins only after init has waited for the core
 * service and a further delay has passed. The hooks live in one process-wide object that is read
 * at every change, so hooks installed after init take effect from the next change on.
 */
#include "service/GlobalService.h"

#include "model/Events.h"
#include "service/ServiceRegistry.h"
#include "service/UserController.h"
#include "storage/CacheUtils.h"
#include "utils/GeoInfo.h"
#include "utils/Log.h"

#include <QCoro/QCoroTimer>
#include <QNetworkInformation>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Built on first use, so hooks can be installed before a GlobalService exists.
GlobalService::NetworkHooks& hooks() {
    static GlobalService::NetworkHooks h;
    return h;
}

// Unknown, and a medium without a case of its own, leave the switch and become "other".
QString kindOf(QNetworkInformation::TransportMedium medium) {
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet: return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::WiFi: return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Cellular: return QStringLiteral("cellular");
    case QNetworkInformation::TransportMedium::Bluetooth: return QStringLiteral("bluetooth");
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    return QStringLiteral("other");
}

} // namespace

GlobalService::GlobalService() = default;
GlobalService::~GlobalService() = default;

void GlobalService::setNetworkHooks(NetworkHooks h) { hooks() = std::move(h); }

QCoro::Task<GlobalService*> GlobalService::init() {
    initLoading();
    co_await listenCoreConnection();
    // With this as the context object, the pending call is dropped if the service is destroyed
    // during the delay.
    QTimer::singleShot(kListenNetDelayMs, this, &GlobalService::listenNet);
    co_return this;
}

void GlobalService::initLoading() {
    LoadingOverlaySettings settings;
    settings.darkStyle = true;
    settings.indicator = QStringLiteral("fadingCircle");
    settings.indicatorSize = 45;
    settings.radius = 10;
    settings.displayMs = 2000;
    settings.passesInput = true;
    settings.dismissOnTap = false;
    LoadingOverlay::instance().configure(settings);
}

QCoro::Task<> GlobalService::listenCoreConnection() {
    coreService = CoreService::create();
    co_await QCoro::sleepFor(100ms);
}

void GlobalService::listenNet() {
    // A second call would connect the signals again and double every reaction.
    if (m_listening)
        return;
    m_listening = true;
    watchPlatformConnectivity();
}

void GlobalService::watchPlatformConnectivity() {
    // The platform's default backend may not load (no NetworkManager, a container);
    // any backend that can tell reachability will do.
    if (!QNetworkInformation::loadDefaultBackend() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCWarning(lcNet) << "no connectivity information on this system; network changes go unnoticed";
        return;
    }
    // The instance exists only once a backend has been loaded, so this has to follow the check
    // above.
    QNetworkInformation* info = QNetworkInformation::instance();
    qCInfo(lcNet) << "watching connectivity with" << info->backendName();
    auto report = [this, info] {
        // Reachability decides first: a disconnected machine reports "none" whatever its medium
        // says.
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
            onConnectivityChanged({QStringLiteral("none")});
            return;
        }
        onConnectivityChanged({kindOf(info->transportMedium())});
    };
    // Both signals are needed: a move from Wi-Fi to Ethernet can leave reachability as it was.
    connect(info, &QNetworkInformation::reachabilityChanged, this, report);
    connect(info, &QNetworkInformation::transportMediumChanged, this, report);
}

void GlobalService::onConnectivityChanged(const QStringList& kinds) {
    qCInfo(lcNet) << "connectivity changed:" << kinds;
    if (hooks().redetectCountry)
        hooks().redetectCountry();
    if (hooks().deviceLogin)
        hooks().deviceLogin();
    // The hooks have already run by now, even for "none"; {"wifi"} also fires one LoginEvent after
    // the delay, while {"none"} fires nothing.
    for (const QString& kind : kinds) {
        if (kind == u"none")
            continue;
        QTimer::singleShot(m_netEventDelayMs, this, [this] { eventBus.fire(LoginEvent{}); });
    }
}

QCoro::Task<bool> GlobalService::isFromCN() {
    try {
        if (!CacheUtils::loadIsFirstSelectedRegion())
            co_return CacheUtils::loadSelectedRegion().toLower() == u"cn";

        const GeoInfo geo = co_await GeoDetector::detect();
        // Without a registered UserController the source is empty, and the detected country
        // decides alone.
        const QString source =
            Services::isRegistered<UserController>() ? Services::find<UserController>().userInfo().source : QString();
        const bool inChina =
            geo.countryCode.compare(u"CN", Qt::CaseInsensitive) == 0 || source.compare(u"CN", Qt::CaseInsensitive) == 0;
        CacheUtils::saveSelectedRegion(inChina ? QStringLiteral("CN") : QStringLiteral("OTHER")); // not awaited
        co_return inChina;
    } catch (const std::exception& e) {
        // A failed detection counts as outside China and is stored that way.
        qCWarning(lcGeo) << "isFromCN error: " << e.what();
        CacheUtils::saveSelectedRegion(QStringLiteral("OTHER"));
        co_return false;
    }
}
