#pragma once

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// Watches the machine's connectivity. One change restarts country detection and the device
// login, announces a sign-in to the views a little later, and lets the connection's proxy follow.
class NetworkWatcher : public QObject {
    Q_OBJECT
public:
    NetworkWatcher();
    ~NetworkWatcher() override;

    QCoro::Task<NetworkWatcher*> init();
    void listenNet();

    // One connectivity change: the kinds of connection now available ("wifi", "ethernet",
    // "cellular", "bluetooth", "vpn", "other" or "none"). One change is one reaction: one
    // country detection, one device login, one sign-in announcement (none when nothing is available),
    // and the connection's proxy follows the network.
    void onConnectivityChanged(const QStringList& kinds);

    // What a connectivity change restarts in the background: country detection, the device
    // login, the views that show the account, and the system proxy of a running connection.
    // Start-up installs them.
    struct NetworkHooks {
        std::function<void()> redetectCountry;
        std::function<void()> deviceLogin;
        // The views that show the account refresh (as after a sign-in).
        std::function<void()> announceSignIn;
        std::function<void()> followNetwork;
    };
    static void setNetworkHooks(NetworkHooks hooks);

    // Milliseconds from a connectivity change to its sign-in announcement, and from init to network watching.
    static constexpr int kNetEventDelayMs = 2000;
    static constexpr int kListenNetDelayMs = 2000;
    // Tests shorten the wait before a connectivity change's sign-in announcement.
    void setNetEventDelay(int ms) { m_netEventDelayMs = ms; }

private:
    void watchPlatformConnectivity();

    bool m_listening = false;
    QStringList m_lastKinds;
    int m_netEventDelayMs = kNetEventDelayMs;
};
