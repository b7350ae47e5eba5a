#pragma once

#include <QCoro/QCoroTask>
#include <QLocalServer>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class QLocalSocket;
class InstanceLock;

// Terminal control: `orvane ctl …` talks to the running client over a local socket that only
// the same user can open. Every command runs the same controller path as its button.
class ControlServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        QStringList lines;
        int exitCode = 0;
    };

    // What one terminal may ask of the client: a longer command line is refused, a connection
    // without a complete line is closed after the idle limit, and connections beyond the
    // maximum are turned away at once.
    static constexpr int kMaxLineBytes = 4096;
    static constexpr int kMaxConnections = 8;
    static constexpr std::chrono::milliseconds kIdleLimit{30000};

    explicit ControlServer(QObject* parent = nullptr);
    ~ControlServer() override;

    // Listens at socketPath(); false (and logged) when it cannot. A socket that another running
    // client answers on is left alone; only one that nobody answers is removed first.
    bool listen();
    static QString socketPath();
    static QString instanceLockPath();

    // Tests shorten the idle limit.
    void setIdleLimit(std::chrono::milliseconds limit) { m_idleLimit = limit; }

    // What "show" does: shows, raises and focuses the window; false when there is none. The
    // application sets it at start.
    static void setShowWindow(std::function<bool()> showWindow);

    // One command line, as the terminal typed it after "ctl".
    static QCoro::Task<Reply> run(QStringList args);

private:
    QCoro::Task<> serve(QLocalSocket* socket);

    QLocalServer m_server;
    std::chrono::milliseconds m_idleLimit = kIdleLimit;
    int m_served = 0; // connections being served right now
};

// The terminal side: sends the arguments, prints the answer, returns the exit code.
int runControlClient(const QStringList& args);

// One client per user. Takes `instanceLock` (in the control socket's folder) for this launch and
// returns nothing: this launch goes on, holding it for as long as it runs. When another client
// holds it, running or still starting (its socket opens only at the end of start-up), waits for
// that client to answer, asks it to show its window and returns this launch's exit code.
std::optional<int> showRunningInstance(InstanceLock& instanceLock);
