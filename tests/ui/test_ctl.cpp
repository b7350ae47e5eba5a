// Terminal control: the same paths as the buttons, over a socket only this user can open; nothing
// the client holds reaches the programs it starts.
#include "ControlServer.h"
#include "QuitSignals.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "platform/ToolProcess.h"
#include "service/NetworkWatcher.h"
#include "service/UserController.h"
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
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace testsupport;

namespace {

struct MemberBackend {
    ScriptedServer server;
    MemberBackend() {
        server.respond([](const QByteArray& request) -> std::optional<QByteArray> {
            if (request.startsWith("GET /v1/auth/user"))
                return ScriptedServer::answer(200, "application/json",
                                              R"({"code":0,"data":{"id":"7","is_vip":1}})");
            return ScriptedServer::answer(200, "application/json", R"({"code":1404})");
        });
        qputenv("ORVANE_API_BASE", server.base().toUtf8());
    }
};

// Runs `orvane ctl …` the way a terminal would: a separate process.
QPair<int, QString> ctl(const QStringList& args) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--client"} + args);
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

    void commandLineLength_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        const QByteArray status("status");
        const int limit = ControlServer::kMaxLineBytes;
        QTest::newRow("at the limit") << status + QByteArray(limit - status.size(), ' ') + '\n'
                                      << 0 << "status: Stopped";
        QTest::newRow("one byte over") << status + QByteArray(limit + 1 - status.size(), ' ') + '\n'
                                       << 2 << "too long";
        QTest::newRow("no line end in sight") << QByteArray(2 * limit, 'x') << 2 << "too long";
    }

    void commandLineLength() {
        QFETCH(QByteArray, line);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        ControlledClient client;
        QVERIFY(client.server.listen());
        RawTerminal terminal(line);
        QVERIFY(terminal.waitClosedByClient());
        const QString answer = QString::fromUtf8(terminal.answer());
        QVERIFY2(answer.contains(says) && answer.endsWith(QStringLiteral("exit %1\n").arg(exitCode)),
                 qPrintable(answer));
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

    void connectionsBeyondTheMaximumAreTurnedAway() {
        ControlledClient client;
        client.server.setIdleLimit(std::chrono::minutes(10)); // the held ones stay however slow the machine
        QVERIFY(client.server.listen());
        std::vector<std::unique_ptr<RawTerminal>> held;
        for (int i = 0; i < ControlServer::kMaxConnections; ++i)
            held.push_back(std::make_unique<RawTerminal>());

        RawTerminal oneTooMany;
        QVERIFY(oneTooMany.waitClosedByClient());
        const QString answer = QString::fromUtf8(oneTooMany.answer());
        QVERIFY2(answer.startsWith("busy") && answer.endsWith("exit 4\n"), qPrintable(answer));
        for (const auto& terminal : held)
            QVERIFY(terminal->isOpen());

        // a place frees up once one of them goes
        held.front()->hangUp();
        QVERIFY(spinUntil([] {
            RawTerminal terminal("status\n");
            return terminal.waitClosedByClient() && terminal.answer().endsWith("exit 0\n");
        }));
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
