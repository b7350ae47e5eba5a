#include "connection/NetworkWatcher.h"

#include "storage/StoredChoices.h"
#include "utils/Log.h"

#include <QCoro/QCoroTimer>
#include <QNetworkInformation>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <utility>

using namespace std::chrono_literals;

namespace {

NetworkWatcher::NetworkHooks& hooks() {
    static NetworkWatcher::NetworkHooks h;
    return h;
}

QString kindOf(QNetworkInformation::TransportMedium medium) {
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::WiFi:
        return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Cellular:
        return QStringLiteral("cellular");
    case QNetworkInformation::TransportMedium::Bluetooth:
        return QStringLiteral("bluetooth");
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return QStringLiteral("other");
}

} // namespace

NetworkWatcher::NetworkWatcher() = default;
NetworkWatcher::~NetworkWatcher() = default;

void NetworkWatcher::setNetworkHooks(NetworkHooks h) {
    hooks() = std::move(h);
}

QCoro::Task<NetworkWatcher*> NetworkWatcher::init() {
    // The core runner's own set-up gets a head start. The window's content waits for it, so it
    // ends on time rather than within a coarse timer's 5 %.
    QTimer headStart;
    headStart.setTimerType(Qt::PreciseTimer);
    headStart.setSingleShot(true);
    headStart.start(100ms);
    co_await qCoro(headStart).waitForTimeout();
    QTimer::singleShot(kListenNetDelayMs, this, &NetworkWatcher::listenNet);
    co_return this;
}

void NetworkWatcher::listenNet() {
    if (m_listening)
        return;
    m_listening = true;
    watchPlatformConnectivity();
}

void NetworkWatcher::watchPlatformConnectivity() {
    // The platform's default backend may not load (no NetworkManager, a container);
    // any backend that can tell reachability will do.
    if (!QNetworkInformation::loadDefaultBackend() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCWarning(lcNet) << "no connectivity information on this system; network changes go unnoticed";
        return;
    }
    QNetworkInformation* info = QNetworkInformation::instance();
    qCInfo(lcNet) << "watching connectivity with" << info->backendName();
    // One change of network usually moves both the reachability and the medium: both signals
    // land on one report, made once the platform has said everything about the change.
    auto* settle = new QTimer(this);
    settle->setSingleShot(true);
    settle->setInterval(0);
    connect(settle, &QTimer::timeout, this, [this, info] {
        const QStringList kinds = info->reachability() == QNetworkInformation::Reachability::Disconnected
                                      ? QStringList{QStringLiteral("none")}
                                      : QStringList{kindOf(info->transportMedium())};
        if (kinds == std::exchange(m_lastKinds, kinds))
            return;
        onConnectivityChanged(kinds);
    });
    m_lastKinds = info->reachability() == QNetworkInformation::Reachability::Disconnected
                      ? QStringList{QStringLiteral("none")}
                      : QStringList{kindOf(info->transportMedium())};
    connect(info, &QNetworkInformation::reachabilityChanged, settle, qOverload<>(&QTimer::start));
    connect(info, &QNetworkInformation::transportMediumChanged, settle, qOverload<>(&QTimer::start));
}

void NetworkWatcher::onConnectivityChanged(const QStringList& kinds) {
    qCInfo(lcNet) << "connectivity changed:" << kinds;
    if (hooks().redetectCountry)
        hooks().redetectCountry();
    if (hooks().deviceLogin)
        hooks().deviceLogin();
    const bool available =
        std::any_of(kinds.cbegin(), kinds.cend(), [](const QString& k) { return k != u"none"; });
    if (available)
        QTimer::singleShot(m_netEventDelayMs, this, [] {
            if (hooks().announceSignIn)
                hooks().announceSignIn();
        });
    if (hooks().followNetwork)
        hooks().followNetwork();
}
