#pragma once

#include "service/LoadingOverlay.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// The measured delays, the loading overlay's set-up and network
// watching. The connection itself belongs to the ConnectionController.
class GlobalService : public QObject {
    Q_OBJECT
public:
    GlobalService();
    ~GlobalService() override;

    // The last delay measured per outbound tag: filled by the delay test, cleared by the node
    // sheet when it measures afresh.
    const QMap<QString, int>& delayMap() const { return m_delays; }
    void setDelayMap(QMap<QString, int> delays);

    QCoro::Task<GlobalService*> init();
    void initLoading();
    void listenNet();

    // Whether the user counts as being in mainland China: decided once from the detected
    // country and the profile's source, then the stored region answers. Never fails.
    QCoro::Task<bool> isFromCN();

    // One connectivity change: the kinds of connection now available ("wifi", "ethernet",
    // "cellular", "bluetooth", "vpn", "other" or "none"). One change is one reaction: one
    // country detection, one device login, one sign-in announcement (none when nothing is available),
    // and the connection's proxy follows the network.
    void onConnectivityChanged(const QStringList& kinds);

    // What a connectivity change restarts in the background: country detection and the device
    // login. The session and the country detector install these.
    struct NetworkHooks {
        std::function<void()> redetectCountry;
        std::function<void()> deviceLogin;
        // The views that show the account refresh (as after a sign-in).
        std::function<void()> announceSignIn;
    };
    static void setNetworkHooks(NetworkHooks hooks);

    // Milliseconds from a connectivity change to its sign-in announcement, and from init to network watching.
    static constexpr int kNetEventDelayMs = 2000;
    static constexpr int kListenNetDelayMs = 2000;
    // Tests shorten the wait before a connectivity change's sign-in announcement.
    void setNetEventDelay(int ms) { m_netEventDelayMs = ms; }

signals:
    void delayMapChanged();
    // A delay test has filled the table.
    void delaysMeasured();

private:
    void watchPlatformConnectivity();

    QMap<QString, int> m_delays;
    bool m_listening = false;
    QStringList m_lastKinds;
    int m_netEventDelayMs = kNetEventDelayMs;
};
