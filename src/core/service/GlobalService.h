#pragma once

#include "service/CoreService.h"
#include "service/EventBus.h"
#include "service/LoadingOverlay.h"
#include "service/Observable.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace ConnectionStatus {
inline const QString Stopped = QStringLiteral("Stopped");
inline const QString Starting = QStringLiteral("Starting");
inline const QString Started = QStringLiteral("Started");
inline const QString Stopping = QStringLiteral("Stopping");
} // namespace ConnectionStatus

// The connection state every screen consults, the core runner that changes it, and the
// application event bus.
class GlobalService : public QObject {
    Q_OBJECT
public:
    GlobalService();
    ~GlobalService() override;

    EventBus eventBus;
    std::unique_ptr<CoreService> coreService;
    Observable<QMap<QString, int>> delayMap;
    Observable<bool> isConnected{false};
    Observable<QString> connectionStatus{ConnectionStatus::Stopped};

    QCoro::Task<GlobalService*> init();
    void initLoading();
    QCoro::Task<> listenCoreConnection();
    void listenNet();

    // Whether the user counts as being in mainland China: decided once from the detected
    // country and the profile's source, then the stored region answers. Never fails.
    QCoro::Task<bool> isFromCN();

    // One connectivity change: the kinds of connection now available ("wifi", "ethernet",
    // "cellular", "bluetooth", "vpn", "other" or "none").
    void onConnectivityChanged(const QStringList& kinds);

    // What a connectivity change restarts in the background: country detection and the device
    // login. The session and the country detector install these.
    struct NetworkHooks {
        std::function<void()> redetectCountry;
        std::function<void()> deviceLogin;
    };
    static void setNetworkHooks(NetworkHooks hooks);

    // Milliseconds from a connectivity change to its LoginEvent, and from init to network watching.
    static constexpr int kNetEventDelayMs = 2000;
    static constexpr int kListenNetDelayMs = 2000;
    // Tests shorten the wait before a connectivity change's LoginEvent.
    void setNetEventDelay(int ms) { m_netEventDelayMs = ms; }

private:
    void watchPlatformConnectivity();

    bool m_listening = false;
    int m_netEventDelayMs = kNetEventDelayMs;
};
