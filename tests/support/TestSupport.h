#pragma once

#include "connection/ConnectionController.h"
#include "engine/CoreRunner.h"
#include "model/LoginInfo.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

class ApiClient;
class DelayTable;

namespace testsupport {

// Where the programs and the test data are, found at run time: the build writes the source
// folder beside the programs, so that no object file carries one checkout's paths and the
// compiler cache serves every clone.
QString programPath(const QString& name);           // a program of this build, e.g. "libcore"
QString sourcePath(const QString& relative);        // e.g. "tests/fuzz"
QString fixturesPath(const QString& relative = {}); // below tests/fixtures
QString screensDir();                               // where window tests save what they drew

// Rows of one column, "input": the seeds of fuzz target `target` (tests/fuzz/corpus/TARGET) and
// every input it once failed on (tests/fuzz/regressions/TARGET), for a test that replays them.
void addFuzzInputRows(const QString& target);

// A clean user profile for one test case: private preference, data and cache folders,
// a closed preference store, an empty service registry, and a credential-store item of
// its own. Everything is undone when it goes out of scope.
class CleanProfile {
public:
    CleanProfile();
    ~CleanProfile();
    QString configDir() const;
    QString dataDir() const;
    QString preferenceFile() const;
    // A runtime folder of this profile's own (0700) for this process and the clients it starts:
    // a client already running elsewhere would otherwise own the terminal-control socket.
    QString useOwnRuntimeDir() const;

private:
    QTemporaryDir m_dir;
};

// A device sign-in record carrying `token`, as the session adopts it.
LoginInfo signedInWith(const QString& token);

// Registers an e-mail account (password "pw", code 111111) on the backend the API client points
// at, and signs it in from a device of its own.
LoginInfo emailLogin(const QString& email, const QString& device);

// The API client of this process, pointed at `base`.
ApiClient& apiClientAt(const QString& base);

// Collects every finished log line (as written, after masking) while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    QString all() const;
    bool contains(const QString& text) const;

private:
    std::shared_ptr<QStringList> m_lines;
};

// Awaits a task and hands back the text of the exception it ended with, if any.
// (QCoro::waitFor never returns when the awaited task throws.)
template <class T> QCoro::Task<std::optional<QString>> caught(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

// The real reference backend on a free loopback port with its own data folder. Codes may be
// asked for again at once (flows, not limits, are tested through it).
class Backend {
public:
    explicit Backend(QStringList extraArgs = {});
    ~Backend();
    bool started() const { return !m_base.isEmpty(); }
    QString base() const { return m_base; } // http://127.0.0.1:PORT
    QString apiBase() const { return m_base + "/api"; }
    QString dataDir() const { return m_dir.path(); }
    QString log() const; // what it wrote to stderr so far
    // Points every backend-related setting of the client at this server and resets the client.
    void useForClient() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_base;
};

// The size of the first whole HTTP request in `bytes` (its head and a Content-Length body), or
// -1 while it is still arriving.
qsizetype wholeRequestSize(const QByteArray& bytes);

// A tiny HTTP server for answers the real backend would never give: every request is
// recorded as raw bytes and answered with the next scripted response (the last one repeats).
// A response of std::nullopt never answers (for time-outs).
class ScriptedServer {
public:
    ScriptedServer();
    ~ScriptedServer();
    QString base() const;
    int port() const;
    void script(QList<std::optional<QByteArray>> responses);
    // Answers by looking at each raw request instead of a fixed script.
    void respond(std::function<std::optional<QByteArray>(const QByteArray& request)> responder);
    QList<QByteArray> requests() const;
    // A raw HTTP/1.1 answer.
    static QByteArray answer(int status, const QByteArray& contentType, const QByteArray& body);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A core runner that only records what it is asked and moves the connection state the way
// the real one does. Tests install it with `RecordingRunner::install()`.
class RecordingRunner;
struct RunnerLog {
    QStringList calls;
    QStringList configurations; // what each start was given
    CoreRunner::StartResult startResult = CoreRunner::StartResult::Started;
    int startDelayMs = 0;
    int stopDelayMs = 0;
    bool stopClears = true; // a stop that leaves the proxy set when false
    int startsReturned = 0; // starts that have come back (late ones included)
    RecordingRunner* current = nullptr;
};
RunnerLog& runnerLog();

// Runs the event loop until `done` holds or `timeoutMs` passes; returns whether it held. The
// limit only bounds a hang: it is generous so that a busy machine never fails a test.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 20000);
// Runs the event loop for `ms` milliseconds.
void spin(int ms);

class RecordingRunner : public CoreRunner {
public:
    static void install();
    QCoro::Task<> init() override;
    QCoro::Task<StartResult> start(QString configuration) override;
    QCoro::Task<bool> stop() override;
    QCoro::Task<bool> setSystemProxy() override;
    QCoro::Task<bool> clearSystemProxy() override;
    QCoro::Task<bool> selectOutbound(QString group, QString tag) override;
    QCoro::Task<> followNetworkChange() override;
    // The core goes away without being asked.
    void exitOnItsOwn(int code) { emit coreExited(code, false); }
};

// A signed-in member (no backend needed) and the connection controller over the installed
// runner (RecordingRunner::install() first; a recording runner without it), with the flows that
// own the account and the delay table, registered as the program registers them: tests move the
// connection state the way the program does, through the controller. Without a backend, a start
// is given a stand-in configuration.
ConnectionController& recordedConnection();
// The same over a runner of the test's choice, set up already (the real one, with stand-in
// tools and core); its starts get the provider's configuration through the node catalog (the one
// registered, else a new one).
ConnectionController& connectionWith(std::unique_ptr<CoreRunner> runner);
// The delay table of the recorded connection.
DelayTable& recordedDelays();
// Connects (true) or disconnects (false) through the controller and waits for it.
void setConnected(bool connected);

} // namespace testsupport
