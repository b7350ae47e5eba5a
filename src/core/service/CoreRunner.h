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
    // A connect asks for the next start's configuration while it still checks the profile (a
    // start needs both fresh); the start then takes that answer instead of asking again. A
    // connect that ends without a start drops it.
    virtual void fetchConfigurationAhead() {}
    virtual void dropConfigurationAhead() {}
    virtual QCoro::Task<StartResult> start() = 0;
    // Clears the system proxy, then ends our core; true when the proxy is clear. A proxy that
    // cannot be cleared keeps its core running (false).
    virtual QCoro::Task<bool> stop() = 0;
    // True when the proxy now points at the core / no longer does.
    virtual QCoro::Task<bool> setSystemProxy() = 0;
    virtual QCoro::Task<bool> clearSystemProxy() = 0;
    virtual QCoro::Task<bool> selectOutbound(QString group, QString tag) = 0;
    // The network changed while connected: the proxy moves to the service now in use.
    virtual QCoro::Task<> followNetworkChange() { co_return; }

    // Creates the platform's runner with its `init` started, not awaited.
    static std::unique_ptr<CoreRunner> create();

    // Replaces what `create` builds (tests install a recording runner here).
    using Factory = std::function<std::unique_ptr<CoreRunner>()>;
    static void setFactory(Factory factory);

signals:
    // The core process ended; `requested` when stop() asked it to.
    void coreExited(int exitCode, bool requested);
};
