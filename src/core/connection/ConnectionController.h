#pragma once

#include "engine/CoreRunner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class OperationScope;

// What a connection operation needs from outside the connection: whether the user may connect,
// and the configuration to start the core with. The account's side answers it.
class ConnectionGate {
public:
    virtual ~ConnectionGate() = default;
    virtual bool signedIn() const = 0;
    // False when the profile says the user is not a member. With `freshProfile` the backend is
    // asked again; otherwise the last profile answers.
    virtual QCoro::Task<bool> mayConnect(bool freshProfile) = 0;
    // The configuration to start the core with; "" when there is none. Never throws.
    virtual QCoro::Task<QString> configuration() = 0;
};

// The one owner of the connection: every connect, disconnect and node switch, from the window,
// the tray, the terminal or the session, goes through here, one at a time, and only this class
// writes the connection state. "Started" means traffic goes through the core: the state turns
// Started only once the system proxy points at a running core, and every way out (a stop, a
// core that dies, a failed proxy change, quitting) leaves the proxy cleared. A proxy that cannot
// be cleared keeps its core running, and the state "Started", until a retry clears it.
class ConnectionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    enum class State { Stopped, Starting, Started, Stopping };
    Q_ENUM(State)

    enum class Failure {
        None,
        NotSignedIn,
        NotMember,
        Busy, // another connection operation is under way
        NoConfiguration,
        ConfigNotWritable,
        CoreMissing,
        CoreWontRun,
        CoreExited,
        StartTimeout,
        ProxyFailed,
        StopFailed,    // the system proxy could not be cleared; the core still runs
        SelectRefused, // the core did not take the node
        SelectFailed,  // the control interface could not be reached
    };
    Q_ENUM(Failure)

    // What the connect paths allow the core's start (the button's and the node sheet's).
    static constexpr int kConnectStartLimitMs = 20000;
    static constexpr int kSwitchStartLimitMs = 5000;
    // What quitting allows the stop before the program goes anyway.
    static constexpr int kQuitStopLimitMs = 5000;

    ConnectionController(std::unique_ptr<CoreRunner> runner, ConnectionGate& gate);
    ~ConnectionController() override;

    State state() const { return m_state; }
    bool isConnected() const { return m_state == State::Started; }
    // A connect, disconnect or switch is under way (possibly a start that outlived its limit).
    bool isBusy() const { return m_operations > 0; }
    CoreRunner& runner() { return *m_runner; }

    // Connects with the stored node: sign-in and membership checked, the core started, the
    // selector switched to the stored choice (then `nodeInUse` is told).
    QCoro::Task<Failure> connect();
    // Stops the core and clears the system proxy.
    QCoro::Task<Failure> disconnect();
    // Switches the selector to `tag`, starting the core first when it is not running; on
    // success the choice is stored with its display `title`.
    QCoro::Task<Failure> switchTo(QString tag, QString title);
    // "Started" and so on, as the terminal shows it.
    static QString stateName(State state);
    // For sign-out and quitting: whatever is under way, the core ends and the proxy is cleared.
    // Waits for an operation under way first; true when the proxy is clear.
    QCoro::Task<bool> stopEverything();
    // The network changed: while connected, the system proxy follows to the service in use.
    QCoro::Task<> networkChanged();

    // Tests shorten the start limits.
    void setStartLimits(int connectMs, int switchMs);

signals:
    void stateChanged(ConnectionController::State state);
    void busyChanged();
    // The core went away without being asked; the proxy has been cleared.
    void connectionLost();
    // An operation has ended (for anyone waiting until the controller is idle).
    void idle();
    // The core now routes through a node the user chose (after a connect or a switch): the
    // moment to measure the nodes' delays.
    void nodeInUse();
    // A start failed; the caller has its own answer, this is for notices that do not depend on
    // who asked.
    void startFailed(ConnectionController::Failure failure);
    // A switch stored a new choice of node (from the node sheet or the terminal).
    void selectionChanged();

private:
    void setState(State state);
    // Runs the core's start within `limitMs`, with the configuration asked for ahead (or a fresh
    // one); a start that outlives it is undone when it ends. A failure is also told through
    // `startFailed`.
    QCoro::Task<Failure> startCore(int limitMs, std::optional<QCoro::Task<QString>> configurationAhead = {});
    QCoro::Task<Failure> runStart(int limitMs, std::optional<QCoro::Task<QString>> configurationAhead);
    QCoro::Task<Failure> select(QString tag);
    QCoro::Task<Failure> stopCore();
    void onCoreExited(int exitCode, bool requested);
    QCoro::Task<> waitUntilIdle();

    std::unique_ptr<CoreRunner> m_runner;
    ConnectionGate& m_gate;
    State m_state = State::Stopped;
    int m_operations = 0; // connection operations under way
    friend class OperationScope;
    int m_connectLimitMs = kConnectStartLimitMs;
    int m_switchLimitMs = kSwitchStartLimitMs;
};
