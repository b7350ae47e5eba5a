// Terminal control: the same paths as the buttons, over a socket only this user can open, in a
// folder only this user can enter; what a peer sends is bounded, and nothing the client holds
// reaches the programs it starts.
#include "ControlLineInvariants.h"
#include "ControlServer.h"
#include "ProxyFixtures.h"
#include "QuitSignals.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "account/UserController.h"
#include "connection/NetworkWatcher.h"
#include "platform/ToolProcess.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

namespace {

struct MemberBackend {
    ScriptedServer server;
    MemberBackend() {
        server.respond([](const QByteArray& request) -> std::optional<QByteArray> {
            if (auto configuration = proxytest::sampleConfigurationFor(request))
                return configuration;
            if (request.startsWith("GET /v1/auth/user"))
                return ScriptedServer::answer(200, "application/json",
                                              R"({"code":0,"data":{"id":"7","is_vip":1}})");
            return ScriptedServer::answer(200, "application/json", R"({"code":1404})");
        });
        qputenv("ORVANE_API_BASE", server.base().toUtf8());
    }
};

// Runs `orvane ctl …` the way a terminal would: a separate process, `input` on its standard
// input (a password).
QPair<int, QString> ctl(const QStringList& args, const QByteArray& input = {}) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--client"} + args);
    child.write(input);
    child.closeWriteChannel();
    bool done = spinUntil([&] { return child.state() == QProcess::NotRunning; }, 60000);
    if (!done)
        child.kill();
    return {child.exitCode(),
            QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError())};
}

// The socket's folder, private to the user as a real runtime folder is.
// Leaves a socket file behind that nobody listens on.
bool leaveDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    qstrncpy(address.sun_path, native.constData(), sizeof address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A client in this process, with stand-in services, listening for terminals.
struct ControlledClient {
    CleanProfile profile;
    MemberBackend backend;
    ControlServer server;
    ControlledClient() {
        profile.useOwnRuntimeDir();
        UiHarness::startServices();
    }
    void signIn() { Services::find<UserController>().adoptLogin(signedInWith("tok-ctl-test-0000001")); }
};

// A terminal that speaks the socket by hand, so that it can misbehave.
class RawTerminal {
public:
    explicit RawTerminal(const QByteArray& send = {}) {
        QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] { m_answer += m_socket.readAll(); });
        m_socket.connectToServer(ControlServer::socketPath());
        m_socket.waitForConnected(5000);
        if (!send.isEmpty()) {
            m_socket.write(send);
            m_socket.flush();
        }
    }
    bool isOpen() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    // Waits until the client has closed the connection.
    bool waitClosedByClient() {
        return spinUntil([this] { return m_socket.state() == QLocalSocket::UnconnectedState; }, 30000);
    }
    QByteArray answer() {
        m_answer += m_socket.readAll();
        return m_answer;
    }
    void hangUp() {
        m_socket.flush();
        m_socket.disconnectFromServer();
    }

private:
    QLocalSocket m_socket;
    QByteArray m_answer;
};

// What a real client is started with: hidden, logging, and a backend address where nothing
// listens (start-up does not need the backend).
QProcessEnvironment clientEnvironment() {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_LOG", "debug");
    env.insert("ORVANE_START_HIDDEN", "1");
    env.insert("ORVANE_API_BASE", "http://127.0.0.1:9/api");
    env.insert("ORVANE_HOST_FILE_URL", "http://127.0.0.1:9/host_bl.txt");
    env.insert("ORVANE_TRACE_URL", "http://127.0.0.1:9/cdn-cgi/trace");
    return env;
}

// A real client process, with its output collected as it comes.
struct ClientProcess {
    QProcess process;
    QByteArray out;
    explicit ClientProcess(const QProcessEnvironment& env) {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyRead, [this] { out += process.readAll(); });
        process.start(programPath("orvane"), {});
    }
    ~ClientProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool waitFinished() {
        return spinUntil([this] { return process.state() == QProcess::NotRunning; }, 60000);
    }
};

// The user the tests act as when they need another one.
constexpr uid_t kNobody = 65534;

bool becomeUser(uid_t uid) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

sockaddr_un addressOf(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    return address;
}

// Waits for a child of this process while the event loop runs (the client under test lives
// here); its exit code, or -1.
int waitForChild(pid_t pid) {
    int status = 0;
    if (!spinUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60000)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a process of user `uid` gets when it connects to `path` and sends a command. The child
// only makes system calls: this process has threads.
enum PeerOutcome { Answered = 0, ClosedUnanswered = 1, CannotConnect = 2, NoWordInTime = 3, NotThatUser = 4 };
int commandAs(uid_t uid, const QString& path) {
    const sockaddr_un address = addressOf(QFile::encodeName(path));
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!becomeUser(uid))
            ::_exit(NotThatUser);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(CannotConnect);
        const char command[] = "status\n";
        [[maybe_unused]] auto sent = ::send(fd, command, sizeof command - 1, MSG_NOSIGNAL);
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 30000) != 1)
            ::_exit(NoWordInTime);
        char byte = 0;
        ::_exit(::recv(fd, &byte, 1, 0) > 0 ? Answered : ClosedUnanswered);
    }
    return pid > 0 ? waitForChild(pid) : -1;
}

// A listener at `path` that belongs to user `uid`: bound by this user, listening as that one (the
// system records who listens). It takes one connection and ends with 0 when nothing was sent to
// it, 1 when something was, 3 when nobody came.
struct ForeignListener {
    pid_t pid = -1;
    ForeignListener(uid_t uid, const QString& path) {
        const sockaddr_un address = addressOf(QFile::encodeName(path));
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                !becomeUser(uid) || ::listen(fd, 1) != 0)
                ::_exit(NotThatUser);
            [[maybe_unused]] auto told = ::write(ready[1], "x", 1);
            pollfd incoming{fd, POLLIN, 0};
            if (::poll(&incoming, 1, 30000) != 1)
                ::_exit(NoWordInTime);
            const int peer = ::accept(fd, nullptr, nullptr);
            pollfd readable{peer, POLLIN, 0};
            char byte = 0;
            ::_exit(::poll(&readable, 1, 5000) == 1 && ::recv(peer, &byte, 1, 0) > 0 ? 1 : 0);
        }
        ::close(ready[1]);
        char byte = 0;
        if (pid > 0 && ::read(ready[0], &byte, 1) != 1)
            pid = -1;
        ::close(ready[0]);
    }
    int result() { return pid > 0 ? waitForChild(std::exchange(pid, -1)) : -1; }
    ~ForeignListener() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

QString linkTarget(const QString& path) {
    char target[512] = {};
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
    return QString::fromLocal8Bit(target, length > 0 ? length : 0);
}

// The descriptors of process `pid` that a program it starts would inherit: those without
// close-on-exec, besides standard input, output and error; each as "N -> what it is".
QStringList inheritableDescriptors(qint64 pid) {
    QStringList found;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    static const QRegularExpression flagsLine(QStringLiteral("flags:\\s*([0-7]+)"));
    for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.toInt() <= 2)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(name));
        if (!info.open(QIODevice::ReadOnly))
            continue; // closed meanwhile
        const QRegularExpressionMatch flags = flagsLine.match(QString::fromLatin1(info.readAll()));
        if (!flags.hasMatch() || (flags.captured(1).toLongLong(nullptr, 8) & O_CLOEXEC))
            continue;
        found << name + " -> " + linkTarget(fds.filePath(name));
    }
    return found;
}

// The sockets this process holds, as /proc names them ("socket:[inode]").
QSet<QString> socketsOfThisProcess() {
    QSet<QString> sockets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = linkTarget(fds.filePath(name));
        if (target.startsWith(u"socket:"))
            sockets << target;
    }
    return sockets;
}

} // namespace

class CtlTest : public QObject {
    Q_OBJECT

private slots:
    void commandsRunTheButtonPaths() {
        CleanProfile profile;
        profile.useOwnRuntimeDir();
        MemberBackend backend;
        UiHarness::startServices();
        ControlServer server;
        QVERIFY(server.listen());

        // only the owner may open the socket
        const QFileInfo socket(ControlServer::socketPath());
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFileDevice::Permissions());

        auto [code, out] = ctl({"status"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("status: Stopped") && out.contains("selected: ALL-auto"), qPrintable(out));
        QVERIFY(out.contains("upload: 0.00 KB/s"));

        // signed out: the button's message and a failure
        std::tie(code, out) = ctl({"connect"});
        QCOMPARE(code, 1);
        QVERIFY2(out.contains("Please login first"), qPrintable(out));

        Services::find<UserController>().adoptLogin(signedInWith("tok-ctl-test-0000001"));
        std::tie(code, out) = ctl({"connect"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("status: Started"), qPrintable(out));
        QVERIFY(runnerLog().calls.contains("select select ALL-auto"));

        // the node sheet's own switch, hot while connected
        std::tie(code, out) = ctl({"select", "ALL-auto"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("Switch success") && out.contains("selected: ALL-auto"), qPrintable(out));
        QVERIFY(runnerLog().calls.count("select select ALL-auto") >= 2);
        std::tie(code, out) = ctl({"select", "XX-auto"});
        QCOMPARE(code, 1);
        QVERIFY2(out.contains("no node XX-auto"), qPrintable(out));

        std::tie(code, out) = ctl({"disconnect"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("status: Stopped"), qPrintable(out));

        std::tie(code, out) = ctl({"fly"});
        QCOMPARE(code, 2);
        QVERIFY(out.contains("usage: orvane ctl"));
    }

    void terminalHangingUpMidCommandIsHarmless_data() {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("statusAfter");
        QTest::newRow("connect, while the core starts") << QByteArray("connect\n") << "status: Started";
        QTest::newRow("nodes, while the list is fetched") << QByteArray("nodes\n") << "status: Stopped";
    }

    void terminalHangingUpMidCommandIsHarmless() {
        QFETCH(QByteArray, command);
        QFETCH(QString, statusAfter);
        ControlledClient client;
        QVERIFY(client.server.listen());
        client.signIn();
        runnerLog().startDelayMs = 300;
        LogCapture log;

        RawTerminal terminal(command);
        terminal.hangUp();
        // the command runs to its end; its answer has nowhere to go
        QVERIFY2(spinUntil([&] { return log.contains("hung up before the answer"); }, 30000),
                 qPrintable(log.all()));
        auto [code, out] = ctl({"status"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains(statusAfter), qPrintable(out));
    }

    // What a terminal sends is bounded and must be text: a longer line, one without an end in
    // sight, bytes that are not UTF-8 text are refused (answered with an error, or dropped when
    // the peer will not stop sending) and change nothing for the next terminal.
    void inputBeyondACommandLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("exitCode"); // -1: the connection is closed, answered or not
        QTest::addColumn<QString>("says");
        const QByteArray status("status");
        const qsizetype limit = ControlServer::kMaxLineBytes;
        QTest::newRow("at the limit") << status + QByteArray(limit - status.size(), ' ') + '\n'
                                      << 0 << "status: Stopped";
        QTest::newRow("one byte over") << status + QByteArray(limit + 1 - status.size(), ' ') + '\n'
                                       << 2 << "too long";
        QTest::newRow("no line end in sight") << QByteArray(2 * limit, 'x') << 2 << "too long";
        QTest::newRow("a megabyte without a line feed") << QByteArray(1 << 20, 'x') << -1 << "";
        QTest::newRow("binary bytes")
            << QByteArray("\x00\xff\xfe\x01status\n", 11) << 2 << "not a command line: not UTF-8";
        QTest::newRow("control characters")
            << QByteArray("status\x1b[2J\n") << 2 << "not a command line: a control character (0x1b)";
    }

    void inputBeyondACommandLine() {
        QFETCH(QByteArray, line);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        ControlledClient client;
        QVERIFY(client.server.listen());
        RawTerminal terminal(line);
        QVERIFY(terminal.waitClosedByClient());
        const QString answer = QString::fromUtf8(terminal.answer());
        if (exitCode >= 0)
            QVERIFY2(answer.contains(says) && answer.endsWith(QStringLiteral("exit %1\n").arg(exitCode)),
                     qPrintable(answer));
        auto [code, out] = ctl({"status"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("status: Stopped"), qPrintable(out));
    }

    // The line reader's fuzz seeds and every input it once failed on.
    void fuzzInputsHoldTheLineRules_data() { addFuzzInputRows("control_line"); }

    void fuzzInputsHoldTheLineRules() {
        QFETCH(QByteArray, input);
        const QString why = controlline::invariants::violation(input);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // A terminal sends only what arrives as the arguments it was given.
    void argumentsThatWouldNotArriveAsGivenAreNotSent() {
        ControlledClient client;
        QVERIFY(client.server.listen());
        for (const QString& tag : {QStringLiteral("HK auto"), QStringLiteral("HK\nauto"), QString()}) {
            auto [code, out] = ctl({"select", tag});
            QCOMPARE(code, 2);
            QVERIFY2(out.contains("not an argument a terminal can send"), qPrintable(out));
        }
    }

    void connectionWithoutACommandIsClosed() {
        ControlledClient client;
        client.server.setIdleLimit(std::chrono::milliseconds(200));
        QVERIFY(client.server.listen());
        RawTerminal silent;
        RawTerminal halfALine("sta");
        QVERIFY(silent.waitClosedByClient());
        QVERIFY(halfALine.waitClosedByClient());
        QVERIFY(silent.answer().isEmpty() && halfALine.answer().isEmpty());
    }

    // Connections that say nothing hold no place a terminal needs: a new one takes the place of
    // the one that has waited longest. Sixty of them leave "status" answering.
    void silentConnectionsNeverLockATerminalOut() {
        ControlledClient client;
        client.server.setIdleLimit(std::chrono::minutes(10)); // none is closed for idling
        QVERIFY(client.server.listen());
        LogCapture log;
        std::vector<std::unique_ptr<RawTerminal>> held;
        for (int i = 0; i < 60; ++i) {
            held.push_back(std::make_unique<RawTerminal>());
            QCoreApplication::processEvents(); // the client takes each one as it comes
        }
        QVERIFY(held.front()->waitClosedByClient());
        QVERIFY(held.back()->isOpen());
        QVERIFY(held.front()->answer().isEmpty());

        auto [code, out] = ctl({"status"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("status: Stopped"), qPrintable(out));
        QVERIFY(log.contains("closed the connection that waited longest without a command"));
        QVERIFY(!log.contains("turned a connection away"));
    }

    void listenReplacesOnlyASocketNobodyAnswers() {
        ControlledClient client;
        QVERIFY(leaveDeadSocket(ControlServer::socketPath())); // as a client that crashed does
        QVERIFY(client.server.listen());
        QCOMPARE(ctl({"status"}).first, 0);
        // a second client never takes the socket of a running one
        ControlServer intruder;
        QVERIFY(!intruder.listen());
        QCOMPARE(ctl({"status"}).first, 0);
    }

    // A second launch never becomes a second client, even while the first is still starting
    // (its socket opens only at the end of start-up): it waits for it, then hands over.
    void secondLaunchShowsTheRunningClient_data() {
        QTest::addColumn<bool>("whileStarting");
        QTest::newRow("after start-up") << false;
        QTest::newRow("while starting") << true;
    }
    void secondLaunchShowsTheRunningClient() {
        QFETCH(bool, whileStarting);
        CleanProfile profile;
        profile.useOwnRuntimeDir();
        const QProcessEnvironment env = clientEnvironment();
        ClientProcess first(env);
        // While starting: it holds the instance lock, its socket opens at least 100 ms later.
        const char* stage = whileStarting ? "- starting" : "terminal control at";
        QVERIFY2(spinUntil([&] { return first.out.contains(stage); }, 60000), first.out.constData());

        ClientProcess second(env);
        QVERIFY(second.waitFinished());
        QVERIFY2(first.out.contains("terminal control at"), first.out.constData());
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.process.exitCode() == 0, second.out.constData());
        QVERIFY2(second.out.contains("asked it to show its window"), second.out.constData());
        QVERIFY2(!second.out.contains("terminal control at"), second.out.constData());
        QVERIFY2(spinUntil([&] { return first.out.contains("showing the window"); }), first.out.constData());

        // the first one still holds the socket and answers
        auto [code, out] = ctl({"status"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("status: Stopped"), qPrintable(out));
        ::kill(pid_t(first.process.processId()), SIGTERM);
        QVERIFY(first.waitFinished());
        QCOMPARE(first.process.exitCode(), 0);
    }

    // The socket lives only in a runtime folder that is this user's and closed to others.
    // Without XDG_RUNTIME_DIR (a root shell) that is Qt's per-user folder in the temporary
    // folder; never a shared name there, which whoever came first would own.
    void socketOnlyInAPrivateFolder_data() {
        QTest::addColumn<bool>("squatted");
        QTest::newRow("no XDG_RUNTIME_DIR") << false;
        QTest::newRow("the per-user folder made by another user") << true;
    }

    void socketOnlyInAPrivateFolder() {
        QFETCH(bool, squatted);
        if (squatted && ::geteuid() != 0)
            QSKIP("needs root to make a folder that belongs to another user");
        ControlledClient client;
        QTemporaryDir temporary;
        const QByteArray tmpBefore = qgetenv("TMPDIR");
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            tmpBefore.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpBefore);
            qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        });
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        const QString perUser = temporary.filePath(QStringLiteral("runtime-") +
                                                   QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
        if (squatted) {
            QVERIFY(QDir().mkdir(perUser));
            QVERIFY(::chmod(QFile::encodeName(perUser).constData(), 0777) == 0);
            QVERIFY(::chown(QFile::encodeName(perUser).constData(), kNobody, kNobody) == 0);
        }

        QCOMPARE(client.server.listen(), !squatted);
        auto [code, out] = ctl({"status"});
        if (squatted) {
            QCOMPARE(code, 3);
            QVERIFY2(out.contains("no terminal control here"), qPrintable(out));
            QVERIFY(QDir(perUser).isEmpty());
            QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                     QStringList{QFileInfo(perUser).fileName()});
        } else {
            QCOMPARE(code, 0);
            QVERIFY2(out.contains("status: Stopped"), qPrintable(out));
            QVERIFY(QFileInfo::exists(perUser + "/orvane-ctl.sock"));
        }
    }

    // Another user gets nothing, even where the file permissions do not keep them out: their
    // connection is closed unread, and a terminal sends nothing (no password) to a socket that
    // another user listens on.
    void otherUsersGetNothing() {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        ControlledClient client;
        // a runtime folder of its own, right below /tmp, that can be opened up to another user
        QTemporaryDir runtime(QStringLiteral("/tmp/orvane-ctl-XXXXXX"));
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtimeBefore); });
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString path = ControlServer::socketPath();
        QVERIFY(!path.isEmpty());
        const QByteArray folder = QFile::encodeName(runtime.path());

        // a listener of another user where the client's socket would be
        {
            ForeignListener listener(kNobody, path);
            QVERIFY(listener.pid > 0);
            auto [code, out] = ctl({"login", "user@example.com"}, "password-for-nobody-else\n");
            QCOMPARE(code, 3);
            QVERIFY2(out.contains("not sending to the terminal socket") && out.contains("uid 65534"),
                     qPrintable(out));
            QCOMPARE(listener.result(), 0); // nothing was sent to it
            QVERIFY(QFile::remove(path));
        }

        // a connection from another user, the way to the socket opened up
        QVERIFY(client.server.listen());
        LogCapture log;
        QVERIFY(::chmod(folder.constData(), 0711) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0777) == 0);
        const int outcome = commandAs(kNobody, path);
        QVERIFY(::chmod(folder.constData(), 0700) == 0);
        QCOMPARE(outcome, int(ClosedUnanswered));
        QVERIFY2(log.contains("refused a connection from uid 65534"), qPrintable(log.all()));
        auto [code, out] = ctl({"status"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("status: Stopped"), qPrintable(out));
    }

    // Nothing the client holds reaches a program it starts (the core, a desktop tool, a browser):
    // each descriptor it opens is closed on exec. What it inherited from whoever started it is
    // not its own.
    void clientDescriptorsStayOutOfItsChildren() {
        if (!QFileInfo::exists("/proc/self/fdinfo"))
            QSKIP("reads the descriptors from /proc");
        CleanProfile profile;
        profile.useOwnRuntimeDir();
        const QProcessEnvironment env = clientEnvironment();
        const QStringList fromUs = inheritableDescriptors(QCoreApplication::applicationPid());
        ClientProcess client(env);
        QVERIFY2(spinUntil([&] { return client.out.contains("terminal control at"); }, 60000),
                 client.out.constData());
        QStringList its = inheritableDescriptors(client.process.processId());
        for (const QString& inherited : fromUs)
            its.removeOne(inherited);
        QVERIFY2(its.isEmpty(), qPrintable(its.join("; ")));
    }

    // The signal pipe above all: a program that held it could quit the client with one byte.
    void childrenDoNotHoldTheSignalPipe() {
        if (!QFileInfo::exists("/proc/self/fd"))
            QSKIP("reads the descriptors from /proc");
        const QSet<QString> before = socketsOfThisProcess();
        quitOnSignals(*qApp);
        const auto restore = qScopeGuard([] {
            for (int signal : {SIGINT, SIGTERM, SIGHUP})
                std::signal(signal, SIG_DFL);
        });
        const QSet<QString> signalPipe = socketsOfThisProcess() - before;
        QCOMPARE(signalPipe.size(), 2);
        const tools::ToolResult listed = QCoro::waitFor(
            tools::runTool(QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                           QStringLiteral("for fd in /proc/$$/fd/*; do readlink \"$fd\" || :; done")));
        QCOMPARE(listed.exitCode, 0);
        const QStringList held = listed.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!held.isEmpty());
        for (const QString& end : signalPipe)
            QVERIFY2(!held.contains(end), qPrintable(end + " reached the child: " + held.join(' ')));
    }

    void clientWithoutRunningClientSaysSo() {
        CleanProfile profile;
        profile.useOwnRuntimeDir();
        auto [code, out] = ctl({"status"});
        QCOMPARE(code, 3);
        QVERIFY(out.contains("Orvane is not running"));
    }
};

int main(int argc, char* argv[]) {
    if (argc > 1 && QByteArray(argv[1]) == "--client") {
        QCoreApplication client(argc, argv);
        return runControlClient(QCoreApplication::arguments().mid(2));
    }
    QApplication app(argc, argv);
    auto english = AppLocalizations::lookupAppLocalizations("en");
    QCoreApplication::installTranslator(english.get());
    CtlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_ctl.moc"
