#pragma once

#include "ControlLine.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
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

    // What terminals may ask of the client. A connection from another user is closed before a
    // byte of it is read. A longer command line, or one that is not text, is refused; a
    // connection without a complete line is closed after the idle limit. At most
    // kMaxConnections are served at once: a new one takes the place of the one that has waited
    // longest without sending a command, and is turned away only when every place runs one.
    static constexpr qsizetype kMaxLineBytes = controlline::kMaxLineBytes;
    static constexpr int kMaxConnections = 8;
    static constexpr std::chrono::milliseconds kIdleLimit{30000};

    explicit ControlServer(QObject* parent = nullptr);
    ~ControlServer() override;

    // Listens at socketPath(); false (and logged) when it cannot. A socket that another running
    // client answers on is left alone; only one that nobody answers is removed first.
    bool listen();
    // In the user's runtime folder, and only when that folder is the user's and closed to others
    // (else "", and `why`, if given, says what is wrong with it): a folder others may write to
    // would let them put their own socket where terminals send passwords.
    static QString socketPath(QString* why = nullptr);
    static QString instanceLockPath();

    // Tests shorten the idle limit.
    void setIdleLimit(std::chrono::milliseconds limit) { m_idleLimit = limit; }

    // What "show" does: shows, raises and focuses the window; false when there is none. The
    // application sets it at start.
    static void setShowWindow(std::function<bool()> showWindow);

    // One command line, as the terminal typed it after "ctl".
    static QCoro::Task<Reply> run(QStringList args);

private:
    void accept(QLocalSocket* socket);
    QCoro::Task<> serve(QLocalSocket* socket);
    // Closes the connection that has waited longest for its command line; false when none waits.
    bool dropLongestWaiting();

    QLocalServer m_server;
    std::chrono::milliseconds m_idleLimit = kIdleLimit;
    QList<QPointer<QLocalSocket>> m_awaitingLine; // served, no command yet; oldest first
    int m_running = 0;                            // served, their command under way
};

// The terminal side: sends the arguments, prints the answer, returns the exit code.
int runControlClient(const QStringList& args);

// One client per user. Takes `instanceLock` (in the control socket's folder) for this launch and
// returns nothing: this launch goes on, holding it for as long as it runs. When another client
// holds it, running or still starting (its socket opens only at the end of start-up), waits for
// that client to answer, asks it to show its window and returns this launch's exit code.
std::optional<int> showRunningInstance(InstanceLock& instanceLock);
