#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The core runner: starts and stops the proxy core and points the system proxy at it. It keeps
// no connection state of its own: it answers each call with a typed result and reports the one
// thing nobody asked for, a core that exits, through a signal. The connection controller turns
// both into the connection state. Failures come back as results, never as exceptions.
class CoreRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    enum class StartResult {
        Started,           // the core serves and the system proxy points at it
        NoConfiguration,   // the backend had no configuration for us
        ConfigNotWritable, // the configuration could not be adapted or written
        CoreMissing,       // no libcore beside the program
        CoreWontRun,       // the process could not be started
        CoreExited,        // it exited while starting
        ProxyFailed,       // the core runs, but the system proxy could not be pointed at it
    };
    Q_ENUM(StartResult)

    virtual QCoro::Task<> init() = 0;
    // Runs the core with `configuration` (the provider's, as downloaded and decrypted) and points
    // the system proxy at it.
    virtual QCoro::Task<StartResult> start(QString configuration) = 0;
    // Clears the system proxy, then ends our core; true when the proxy is clear. A proxy that
    // cannot be cleared keeps its core running (false).
    virtual QCoro::Task<bool> stop() = 0;
    // True when the proxy now points at the core / no longer does.
    virtual QCoro::Task<bool> setSystemProxy() = 0;
    virtual QCoro::Task<bool> clearSystemProxy() = 0;
    virtual QCoro::Task<bool> selectOutbound(QString group, QString tag) = 0;
    // The network changed while connected: the proxy moves to the service now in use.
    virtual QCoro::Task<> followNetworkChange() { co_return; }

    // Tests replace the runner the program builds (a recording runner, a scripted one).
    using Factory = std::function<std::unique_ptr<CoreRunner>()>;
    static void setFactoryForTests(Factory factory) { testFactory() = std::move(factory); }
    static Factory& testFactory() {
        static Factory factory;
        return factory;
    }

signals:
    // The core process ended; `requested` when stop() asked it to.
    void coreExited(int exitCode, bool requested);
    // This desktop has no system proxy the runner can point: only programs told the proxy's
    // address by hand go through the core. Said at every start.
    void systemProxyUnavailable();
};
