#pragma once

#include "service/EventBus.h"
#include "service/LoadingOverlay.h"
#include "service/Observable.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// The application event bus, the measured delays, the loading overlay's set-up and network
// watching. The connection itself belongs to the ConnectionController.
class GlobalService : public QObject {
    Q_OBJECT
public:
    GlobalService();
    ~GlobalService() override;

    EventBus eventBus;
    Observable<QMap<QString, int>> delayMap;

    QCoro::Task<GlobalService*> init();
    void initLoading();
    void listenNet();

    // Whether the user counts as being in mainland China: decided once from the detected
    // country and the profile's source, then the stored region answers. Never fails.
    QCoro::Task<bool> isFromCN();

    // One connectivity change: the kinds of connection now available ("wifi", "ethernet",
    // "cellular", "bluetooth", "vpn", "other" or "none"). One change is one reaction: one
    // country detection, one device login, one LoginEvent (none when nothing is available),
    // and the connection's proxy follows the network.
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
    QStringList m_lastKinds;
    int m_netEventDelayMs = kNetEventDelayMs;
};
