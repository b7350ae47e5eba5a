#pragma once

#include "service/CoreService.h"
#include "service/EventBus.h"
#include "service/Observable.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// How the one application-wide loading overlay looks and behaves; the UI reads it.
struct LoadingOverlaySettings {
    bool darkStyle = true;
    QString indicator = QStringLiteral("fadingCircle");
    int indicatorSize = 45;
    int radius = 10;
    int displayMs = 2000;
    bool passesInput = true;
    bool dismissOnTap = false;
};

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

    const LoadingOverlaySettings& loadingSettings() const { return m_loading; }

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

private:
    void watchPlatformConnectivity();

    LoadingOverlaySettings m_loading;
    bool m_listening = false;
};
