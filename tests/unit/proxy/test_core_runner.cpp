// The core runner on Linux with the macOS tools faked (they record their arguments and answer
// like macOS): network service detection, the system proxy with and without administrator
// rights, names that try to break out of the quoting, the crash record, tool time limits, and
// the core process lifecycle with a stand-in core (the proxy is cleared before the core ends).
#include "MacAdminInvariants.h"
#include "ProxyFixtures.h"
#include "catalog/NodeCatalog.h"
#include "engine/CoreConfig.h"
#include "engine/CoreControlClient.h"
#include "engine/SingBoxRunner.h"
#include "platform/SystemProxyMac.h"
#include "platform/ToolProcess.h"
#include "presentation/ConnectionToasts.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <sys/types.h>

using namespace testsupport;
using namespace proxytest;
using namespace std::chrono_literals;
using Failure = ConnectionController::Failure;
using State = ConnectionController::State;

namespace {

QString servicesListing(const QList<QPair<QString, QString>>& services) {
    QString out = "An asterisk (*) denotes that a network service is disabled.\n";
    int n = 0;
    for (const auto& [name, device] : services)
        out += QStringLiteral("(%1) %2\n(Hardware Port: %2, Device: %3)\n\n").arg(++n).arg(name, device);
    return out;
}

QString routeOn(const QString& interface) {
    return "   route to: default\ndestination: default\n       mask: default\n    gateway: 10.0.0.1\n"
           "  interface: " +
           interface + "\n      flags: <UP,GATEWAY,DONE,STATIC,PRSMASK>\n";
}

// Only the calls that change proxy settings, without the tool name.
QList<QStringList> proxyChanges(const QString& stateDir) {
    QList<QStringList> out;
    for (const QStringList& call : toolCalls(stateDir))
        if (call.first().startsWith("networksetup") && call.value(1).startsWith("-set"))
            out << (call.first().endsWith("[admin]") ? QStringList{"admin"} : QStringList{"direct"}) +
                       call.mid(1);
    return out;
}

QList<QStringList> setCalls(const QString& mode, const QString& service) {
    return {{mode, "-setsocksfirewallproxy", service, "127.0.0.1", "17890"},
            {mode, "-setwebproxy", service, "127.0.0.1", "17890"},
            {mode, "-setsecurewebproxy", service, "127.0.0.1", "17890"}};
}
QList<QStringList> clearCalls(const QString& mode, const QString& service) {
    return {{mode, "-setsocksfirewallproxystate", service, "off"},
            {mode, "-setwebproxystate", service, "off"},
            {mode, "-setsecurewebproxystate", service, "off"}};
}
// Through osascript the three go out as one command, web proxies first.
QList<QStringList> adminSetCalls(const QString& service) {
    return {{"admin", "-setwebproxy", service, "127.0.0.1", "17890"},
            {"admin", "-setsecurewebproxy", service, "127.0.0.1", "17890"},
            {"admin", "-setsocksfirewallproxy", service, "127.0.0.1", "17890"}};
}
QList<QStringList> adminClearCalls(const QString& service) {
    return {{"admin", "-setwebproxystate", service, "off"},
            {"admin", "-setsecurewebproxystate", service, "off"},
            {"admin", "-setsocksfirewallproxystate", service, "off"}};
}

QString pointedRecord() {
    return Preferences::getData<QString>(SingBoxRunner::kPointedServiceKey, {});
}

bool alive(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Tool limits of a test's choice for as long as it lives.
struct ToolLimits {
    const tools::Limit ordinary = tools::ordinaryLimit();
    const tools::Limit approval = tools::approvalLimit();
    ToolLimits(tools::Limit shorter, tools::Limit forAPerson) {
        tools::setLimitsForTests(shorter, forAPerson);
    }
    ~ToolLimits() { tools::setLimitsForTests(ordinary, approval); }
};

QByteArray helloAnswer() {
    return ScriptedServer::answer(200, "application/json", R"({"hello":"clash"})");
}

// One test's world: a clean profile, the fake tools with their own state, the connection state.
struct World {
    CleanProfile profile;
    QTemporaryDir state;
    NetworkWatcher& global;
    World() : global(registerNetworkWatcher()) { useFakeMacTools(state.path()); }
    QString dir() const { return state.path(); }
    void file(const QString& name, const QString& content = {}) {
        writeFile(dir() + "/" + name, content.toUtf8());
    }
};

std::unique_ptr<SingBoxRunner> readyRunner() {
    auto runner = std::make_unique<SingBoxRunner>();
    QCoro::waitFor(runner->init());
    return runner;
}

// A start with what the backend serves now, as a connect gives it.
CoreRunner::StartResult startWithServedConfiguration(SingBoxRunner& runner) {
    const QString configuration = QCoro::waitFor(Services::find<NodeCatalog>().configurationForStart());
    return QCoro::waitFor(runner.start(configuration));
}

// The connection over a runner, with the toasts the program shows for it.
ConnectionController& connectionWithToasts(std::unique_ptr<SingBoxRunner> runner) {
    ConnectionController& connection = connectionWith(std::move(runner));
    showConnectionToasts(connection, LoadingOverlay::instance());
    return connection;
}

// A backend serving one configuration, a control interface that answers, the stand-in core.
struct CoreWorld : World {
    ScriptedServer backend;
    ScriptedServer control;
    CoreWorld() {
        backend.script({configAnswer(sampleConfig())});
        useBackend(backend.base());
        // the control interface: a greeting for every look, the selector takes every node
        control.respond([](const QByteArray& request) -> std::optional<QByteArray> {
            if (request.startsWith("PUT "))
                return QByteArray("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
            return helloAnswer();
        });
        CoreControlClient::setBaseUrlForTests(control.base());
        SingBoxRunner::setApplicationDirForTests(fixturesPath("fake-core"));
        Services::put(std::make_unique<NodeCatalog>());
        for (const char* v :
             {"FAKE_CORE_SECONDS", "FAKE_CORE_EXIT", "FAKE_CORE_TERM_DELAY", "FAKE_CORE_TERM_EXIT"})
            qunsetenv(v);
    }
    ~CoreWorld() {
        CoreControlClient::setBaseUrlForTests({});
        SingBoxRunner::setApplicationDirForTests({});
    }
    QStringList coreRuns() const {
        QFile f(dir() + "/core-runs.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
};

} // namespace

class CoreRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void activeServiceDetection_data() {
        QTest::addColumn<QString>("route");    // "" for the default (en0), "fail" for no route
        QTest::addColumn<QString>("services"); // "" for the default (Wi-Fi on en0)
        QTest::addColumn<QString>("service");
        QTest::newRow("wi-fi") << ""
                               << ""
                               << "Wi-Fi";
        QTest::newRow("rest of the header line")
            << routeOn("en7") << servicesListing({{"Wi-Fi", "en0"}, {"USB 10/100/1000 LAN", "en7"}})
            << "USB 10/100/1000 LAN";
        QTest::newRow("trailing space kept")
            << routeOn("en5") << servicesListing({{"Wi-Fi", "en0"}, {"Office LAN ", "en5"}}) << "Office LAN ";
        QTest::newRow("device test is a substring test")
            << routeOn("en1") << servicesListing({{"Thunderbolt Ethernet", "en10"}, {"Wi-Fi", "en1"}})
            << "Thunderbolt Ethernet";
        QTest::newRow("no interface line") << "   route to: default\ndestination: default\n"
                                           << ""
                                           << "Wi-Fi";
        QTest::newRow("no default route") << "fail"
                                          << ""
                                          << "Wi-Fi";
        QTest::newRow("interface without service") << routeOn("utun4") << ""
                                                   << "Wi-Fi";
    }

    void activeServiceDetection() {
        QFETCH(QString, route);
        QFETCH(QString, services);
        QFETCH(QString, service);
        World world;
        if (route == "fail")
            world.file("route-fail");
        else if (!route.isEmpty())
            world.file("route.txt", route);
        if (!services.isEmpty())
            world.file("services.txt", services);
        MacSystemProxy proxy("127.0.0.1", 17890);
        QCOMPARE(QCoro::waitFor(proxy.detectActiveService()), service);
    }

    // Direct changes when networksetup allows them; the record of the pointed service lives
    // exactly as long as the proxy points at the core.
    void proxySetAndClearedDirectly() {
        World world;
        auto runner = readyRunner();
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QCOMPARE(proxyChanges(world.dir()), setCalls("direct", "Wi-Fi"));
        QVERIFY(pointedRecord().contains("\"service\":\"Wi-Fi\""));

        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(proxyChanges(world.dir()).mid(3), clearCalls("direct", "Wi-Fi"));
        QCOMPARE(pointedRecord(), QString());
    }

    // Through osascript every character of the name stays part of the name: nothing ends the
    // AppleScript string or the shell word early, nothing in it runs.
    void awkwardNamesSurviveTheAdministratorPath_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes") << R"(Joe's "Wi-Fi")";
        QTest::newRow("backslashes") << R"(C:\new\wifi \)";
        QTest::newRow("command substitution") << "$(touch \"$ORVANE_FAKE_MACOS_DIR/pwned\")";
        QTest::newRow("backticks") << "`touch \"$ORVANE_FAKE_MACOS_DIR/pwned\"`";
        QTest::newRow("closing quote and command") << "x'; touch \"$ORVANE_FAKE_MACOS_DIR/pwned\"; echo '";
        QTest::newRow("trailing space") << "Office LAN ";
        QTest::newRow("placeholders") << "%1 %2 $HOME";
    }

    void awkwardNamesSurviveTheAdministratorPath() {
        QFETCH(QString, name);
        World world;
        world.file("services.txt", servicesListing({{name, "en0"}}));
        world.file("deny");
        auto runner = readyRunner();
        LogCapture log;

        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        const QList<QStringList> changes = proxyChanges(world.dir());
        QCOMPARE(changes.size(), 8); // one refused direct try each way, three changes each through osascript
        QCOMPARE(changes[0], setCalls("direct", name)[0]);
        QCOMPARE(changes.mid(1, 3), adminSetCalls(name));
        QCOMPARE(changes[4], clearCalls("direct", name)[0]);
        QCOMPARE(changes.mid(5, 3), adminClearCalls(name));
        QVERIFY(!QFile::exists(world.dir() + "/pwned"));
        QVERIFY(log.contains("Direct proxy setting failed (exitCode 14). Requesting admin privileges..."));
        QVERIFY(!log.contains("Admin proxy"));
        QCOMPARE(pointedRecord(), QString());
    }

    // The administrator command's fuzz seeds and every input that target once failed on: read
    // back as AppleScript and sh read them, they are exactly the calls we mean.
    void fuzzInputsReadBackExactly_data() { addFuzzInputRows("mac_admin"); }

    void fuzzInputsReadBackExactly() {
        QFETCH(QByteArray, input);
        const QString why = macadmin::invariants::violationOf(input);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The user declines: both report failure (the controller then undoes or keeps trying), and
    // the record stays so the next start-up tries the clearing again. A clearing that fails
    // counts all the same once nothing leads to the core any more: a point that was declined
    // set nothing, and a user may turn the proxy off themselves.
    void declinedApproval() {
        World world;
        world.file("deny");
        world.file("decline");
        auto runner = readyRunner();
        LogCapture log;
        QVERIFY(!QCoro::waitFor(runner->setSystemProxy()));
        QVERIFY(log.contains("Admin proxy setting failed: 0:88: execution error: User canceled. (-128)"));
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy())); // nothing was set
        QCOMPARE(pointedRecord(), QString());

        QFile::remove(world.dir() + "/deny");
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        world.file("deny");
        QVERIFY(!QCoro::waitFor(runner->clearSystemProxy()));
        QVERIFY(log.contains("Admin proxy clearing failed: "));
        QVERIFY(pointedRecord().contains("Wi-Fi"));

        QProcess user; // in the system's settings, as an administrator
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVANE_FAKE_MACOS_ADMIN", "1");
        user.setProcessEnvironment(environment);
        for (const char* option :
             {"-setwebproxystate", "-setsecurewebproxystate", "-setsocksfirewallproxystate"}) {
            user.start(qEnvironmentVariable("ORVANE_NETWORKSETUP_PATH"), {option, "Wi-Fi", "off"});
            QVERIFY(user.waitForFinished() && user.exitCode() == 0);
        }
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(pointedRecord(), QString());
    }

    // Without a core a stop still clears the proxy; it never ends cores by name (other users'
    // and other programs' cores are not ours).
    void stopWithoutCoreStillClears() {
        World world;
        auto runner = readyRunner();
        QVERIFY(QCoro::waitFor(runner->stop()));
        QCOMPARE(proxyChanges(world.dir()), clearCalls("direct", "Wi-Fi"));
        for (const QStringList& call : toolCalls(world.dir()))
            QVERIFY(call.first() != "killall");
    }

    // The user moved to another network while connected: both services are cleared.
    void clearingAlsoClearsThePointedService() {
        World world;
        world.file("services.txt", servicesListing({{"Wi-Fi", "en0"}, {"USB LAN", "en7"}}));
        world.file("route.txt", routeOn("en7"));
        auto runner = readyRunner();
        QCoro::waitFor(runner->setSystemProxy());
        world.file("route.txt", routeOn("en0"));
        QCoro::waitFor(runner->clearSystemProxy());
        QCOMPARE(proxyChanges(world.dir()).mid(3),
                 clearCalls("direct", "Wi-Fi") + clearCalls("direct", "USB LAN"));
        QCOMPARE(pointedRecord(), QString());
    }

    // A session that ended while connected is undone at the next start-up, unless its core
    // still runs (then the proxy still leads somewhere).
    void crashRecordIsHonouredAtStartUp() {
        World world;
        world.file("services.txt", servicesListing({{"Wi-Fi", "en0"}, {"USB LAN", "en7"}}));
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForFinished());
        const QVariant record = QStringLiteral("{\"service\":\"USB LAN\",\"pid\":%1}").arg(gone.processId());
        QCoro::waitFor(Preferences::setData(SingBoxRunner::kPointedServiceKey, record));
        QProcess survivor; // an earlier session's core that outlived its client
        QTemporaryDir bin;
        QVERIFY(QFile::copy("/bin/sleep", bin.path() + "/libcore"));
        survivor.start(bin.path() + "/libcore", {"30"});
        QVERIFY(survivor.waitForStarted());
        const QVariant liveRecord =
            QStringLiteral("{\"service\":\"USB LAN\",\"pid\":%1}").arg(survivor.processId());

        readyRunner(); // start-up
        QCOMPARE(proxyChanges(world.dir()), clearCalls("direct", "USB LAN"));
        QCOMPARE(pointedRecord(), QString());

        QCoro::waitFor(Preferences::setData(SingBoxRunner::kPointedServiceKey, liveRecord));
        readyRunner();
        QCOMPARE(proxyChanges(world.dir()).size(), 3);
        QCOMPARE(pointedRecord(), liveRecord.toString());
        survivor.kill();
        survivor.waitForFinished();
    }

    // A killed client's core that was ended but not yet reaped lingers as a zombie named
    // libcore: it serves nothing, so the proxy it left is cleared all the same.
    void zombieCoreDoesNotKeepTheProxy() {
        World world;
        QTemporaryDir bin;
        QVERIFY(QFile::copy("/bin/true", bin.path() + "/libcore"));
        QProcess parent; // starts the core, then never reaps it
        parent.start("perl", {"-e",
                              "$SIG{CHLD} = 'DEFAULT'; my $core = fork(); if (!$core) { exec $ARGV[0]; }"
                              " $| = 1; print \"$core\\n\"; sleep 30;",
                              bin.path() + "/libcore"});
        QVERIFY(parent.waitForReadyRead(10000));
        const QByteArray pid = parent.readLine().trimmed();
        QVERIFY(spinUntil([&] {
            QProcess ps;
            ps.start("ps", {"-p", pid, "-o", "stat="});
            ps.waitForFinished();
            return ps.readAll().trimmed().startsWith('Z');
        }));
        const QVariant record = QStringLiteral("{\"service\":\"Wi-Fi\",\"pid\":%1}").arg(pid);
        QCoro::waitFor(Preferences::setData(SingBoxRunner::kPointedServiceKey, record));

        readyRunner(); // start-up
        QCOMPARE(proxyChanges(world.dir()), clearCalls("direct", "Wi-Fi"));
        QCOMPARE(pointedRecord(), QString());
        parent.kill();
        parent.waitForFinished();
    }

    // Without the tools (a Linux desktop, a damaged system) the runner still becomes ready.
    void crashRecordWithoutToolsStillLetsTheRunnerStart() {
        World world;
        qputenv("ORVANE_NETWORKSETUP_PATH", "/nonexistent/networksetup");
        const QVariant record = QStringLiteral("{\"service\":\"Wi-Fi\",\"pid\":0}");
        QCoro::waitFor(Preferences::setData(SingBoxRunner::kPointedServiceKey, record));
        SingBoxRunner runner;
        LogCapture log;
        QCOMPARE(QCoro::waitFor(caught(runner.init())), std::nullopt);
        QVERIFY(log.contains("Failed to clear the proxy left by the last session: "));
        QCOMPARE(pointedRecord(), record.toString());
    }

    // The stand-in core runs with our configuration, private to the user; the proxy is pointed
    // once the control interface answers our secret. A core that exits on its own, with any
    // code, is a lost connection: the proxy is cleared, "Stopped", and the user is told.
    void coreLifecycle_data() {
        QTest::addColumn<int>("exitCode");
        QTest::newRow("clean exit") << 0;
        QTest::newRow("failure exit") << 2;
    }

    void coreLifecycle() {
        QFETCH(int, exitCode);
        CoreWorld world;
        qputenv("FAKE_CORE_SECONDS", "1");
        qputenv("FAKE_CORE_EXIT", QByteArray::number(exitCode));
        ConnectionController& connection = connectionWith(readyRunner());
        auto& runner = static_cast<SingBoxRunner&>(connection.runner());
        QSignalSpy lost(&connection, &ConnectionController::connectionLost);
        QCOMPARE(QCoro::waitFor(connection.switchTo("HK-auto", "HK")), ConnectionController::Failure::None);
        QCOMPARE(connection.state(), ConnectionController::State::Started);
        QVERIFY(runner.process);
        const qint64 pid = runner.process->processId();
        QVERIFY(Preferences::getData<QString>(PrefKeys::coreProcess, {}).contains(QString::number(pid)));
        QVERIFY(!StoredChoices::getCurrentConfig(false).isEmpty()); // the node list's cache
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(runner.workingDir).permissions() & others,
                 QFileDevice::Permissions()); // user-only

        const QString configPath = runner.workingDir + "/config.json";
        QCOMPARE(world.coreRuns().size(), 1);
        QVERIFY(world.coreRuns().first().endsWith(" run -c " + configPath));
        QFile file(configPath);
        QCOMPARE(file.permissions() & others, QFileDevice::Permissions());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json written = Json::parse(file.readAll().toStdString());
        QCOMPARE(written["inbounds"], Json::array({coreconfig::replacementInbound()}));
        QCOMPARE(written["experimental"]["clash_api"]["external_controller"], "127.0.0.1:33564");
        const QByteArray secret = QByteArray::fromStdString(written["experimental"]["clash_api"]["secret"]);
        QCOMPARE(secret.size(), 64);
        QVERIFY(world.control.requests().first().contains("\r\nAuthorization: Bearer " + secret + "\r\n"));
        QCOMPARE(proxyChanges(world.dir()), setCalls("direct", "Wi-Fi"));

        QVERIFY(spinUntil([&] { return connection.state() == ConnectionController::State::Stopped; }));
        QVERIFY(!runner.process);
        QCOMPARE(lost.size(), 1);
        QCOMPARE(proxyChanges(world.dir()).mid(3), clearCalls("direct", "Wi-Fi"));
        QCOMPARE(pointedRecord(), QString());
        QVERIFY(spinUntil([] { return Preferences::getData<QString>(PrefKeys::coreProcess, {}).isEmpty(); }));
    }

    // A desktop without a proxy setting we know: the core still runs for the terminal proxy,
    // the user is told at every connect, the log says it once.
    void desktopWithoutSystemProxyStillConnects() {
        CoreWorld world;
        qunsetenv("ORVANE_FAKE_MACOS_DIR");
        qputenv("XDG_CURRENT_DESKTOP", "XFCE");
        qputenv("GSETTINGS_BACKEND", "memory");
        ConnectionController& connection = connectionWithToasts(readyRunner());
        auto& runner = static_cast<SingBoxRunner&>(connection.runner());
        QCOMPARE(runner.systemProxy().facility(), QString("none"));
        LogCapture log;
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);
        for (int connect = 1; connect <= 2; ++connect) {
            QCOMPARE(QCoro::waitFor(connection.switchTo("HK-auto", "HK")),
                     ConnectionController::Failure::None);
            QVERIFY(runner.process);
            QCOMPARE(toasts.size(), connect);
            QCOMPARE(toasts.last().at(1).toString(),
                     qtTrId("conn_no_system_proxy")); // in the interface's language
            QCOMPARE(QCoro::waitFor(connection.disconnect()), ConnectionController::Failure::None);
        }
        QCOMPARE(log.lines().filter("no system proxy setting on this desktop").size(), 1);
        QCOMPARE(pointedRecord(), QString());
        QVERIFY(proxyChanges(world.dir()).isEmpty());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("GSETTINGS_BACKEND");
    }

    // A core that dies on its configuration fails the start before the proxy is touched, and
    // leaves no record for the next start-up to repair.
    void coreDyingDuringStartFailsTheStart() {
        CoreWorld world;
        world.control.respond(
            [](const QByteArray&) { return std::optional<QByteArray>(); }); // nobody answers
        qputenv("FAKE_CORE_SECONDS", "0");
        qputenv("FAKE_CORE_EXIT", "1");
        auto runner = readyRunner();
        LogCapture log;
        QSignalSpy exits(runner.get(), &CoreRunner::coreExited);
        QCOMPARE(startWithServedConfiguration(*runner), CoreRunner::StartResult::CoreExited);
        QVERIFY(log.contains("Failed to start libcore process: "));
        QVERIFY(!runner->process);
        spin(200);
        QCOMPARE(exits.size(), 0); // the start reported it
        QVERIFY(proxyChanges(world.dir()).isEmpty());
        QCOMPARE(pointedRecord(), QString());
    }

    // An older core that exits late (non-zero) after a reconnect leaves the new one alone.
    void lateExitOfAnOlderCoreIsIgnored() {
        CoreWorld world;
        qputenv("FAKE_CORE_TERM_DELAY", "0.5");
        qputenv("FAKE_CORE_TERM_EXIT", "3");
        auto runner = readyRunner();
        QSignalSpy exits(runner.get(), &CoreRunner::coreExited);
        QCOMPARE(startWithServedConfiguration(*runner), CoreRunner::StartResult::Started);
        QVERIFY(QCoro::waitFor(runner->stop()));
        QCOMPARE(startWithServedConfiguration(*runner), CoreRunner::StartResult::Started);
        QProcess* newer = runner->process;
        QVERIFY(newer);
        const int changes = int(proxyChanges(world.dir()).size());
        QVERIFY(spinUntil([&] { return exits.size() == 1; })); // the older core ends now, with 3
        QCOMPARE(exits.first(), (QList<QVariant>{3, true}));
        QCOMPARE(runner->process.data(), newer);
        QCOMPARE(proxyChanges(world.dir()).size(), changes);
        QCOMPARE(world.coreRuns().size(), 2);
    }

    void startFailuresShowTheirMessage_data() {
        QTest::addColumn<bool>("withConfiguration");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<ConnectionController::Failure>("result");
        QTest::newRow("no configuration")
            << false << "当前没有节点" << ConnectionController::Failure::NoConfiguration;
        QTest::newRow("no executable")
            << true << "找不到核心组件" << ConnectionController::Failure::CoreMissing;
    }

    void startFailuresShowTheirMessage() {
        QFETCH(bool, withConfiguration);
        QFETCH(QString, toast);
        QFETCH(ConnectionController::Failure, result);
        CoreWorld world;
        if (!withConfiguration)
            world.backend.script({envelopeAnswer(R"({"code":1401,"message":"no","data":null})")});
        QTemporaryDir emptyApp;
        SingBoxRunner::setApplicationDirForTests(emptyApp.path());
        // a libcore in the current directory is no core of ours, and is not made executable
        QTemporaryDir current;
        const QString planted = current.filePath("libcore");
        QVERIFY(QFile::copy(fixturesPath("fake-core/libcore"), planted));
        QVERIFY(QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner));
        const QString previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        const auto back = qScopeGuard([&previousDir] { QDir::setCurrent(previousDir); });
        ConnectionController& connection = connectionWithToasts(readyRunner());
        auto& runner = static_cast<SingBoxRunner&>(connection.runner());
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);
        QCOMPARE(QCoro::waitFor(connection.switchTo("HK-auto", "HK")), result);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(1).toString(), toast);
        QCOMPARE(QFile::exists(runner.workingDir + "/config.json"), withConfiguration);
        if (withConfiguration) // cached all the same
            QVERIFY(spinUntil([] { return !StoredChoices::getCurrentConfig(false).isEmpty(); }));
        else
            QVERIFY(StoredChoices::getCurrentConfig(false).isEmpty());
        QVERIFY(proxyChanges(world.dir()).isEmpty());
        QVERIFY(!(QFile::permissions(planted) &
                  (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)));
        QVERIFY(world.coreRuns().isEmpty());
    }

    // The core is taken only from where the package puts it: beside the executable, or in the
    // bundle's Resources. A libcore in the current directory is never it.
    void coreOnlyFromWhereThePackagePutsIt_data() {
        QTest::addColumn<QString>("placed"); // below a root whose bundle/Contents/MacOS is our folder
        QTest::addColumn<bool>("found");
        QTest::newRow("beside the executable") << "bundle/Contents/MacOS/libcore" << true;
        QTest::newRow("in the bundle's Resources") << "bundle/Contents/Resources/libcore" << true;
        QTest::newRow("in the current directory") << "current/libcore" << false;
    }

    void coreOnlyFromWhereThePackagePutsIt() {
        QFETCH(QString, placed);
        QFETCH(bool, found);
        QTemporaryDir root;
        const QDir dir(root.path());
        for (const char* folder : {"bundle/Contents/MacOS", "bundle/Contents/Resources", "current"})
            QVERIFY(dir.mkpath(folder));
        QVERIFY(QFile::copy(fixturesPath("fake-core/libcore"), dir.filePath(placed)));
        SingBoxRunner::setApplicationDirForTests(dir.filePath("bundle/Contents/MacOS"));
        const QString previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath("current")));
        const auto back = qScopeGuard([&previousDir] {
            QDir::setCurrent(previousDir);
            SingBoxRunner::setApplicationDirForTests({});
        });
        QCOMPARE(SingBoxRunner::findExecutable(), found ? dir.filePath(placed) : QString());
    }

    // A core an earlier session left running is ended at start-up, but only when the record
    // still names it: the same pid running our own libcore. Anything else is left alone.
    void leftoverCoreEndedOnlyWhenOurs_data() {
        QTest::addColumn<bool>("fromOurDirectory");
        QTest::addColumn<bool>("recordNamesIt");
        QTest::addColumn<bool>("ended");
        QTest::newRow("ours") << true << true << true;
        QTest::newRow("a libcore elsewhere") << false << true << false;
        QTest::newRow("the record names another program") << true << false << false;
    }

    void leftoverCoreEndedOnlyWhenOurs() {
        QFETCH(bool, fromOurDirectory);
        QFETCH(bool, recordNamesIt);
        QFETCH(bool, ended);
        World world;
        QTemporaryDir ourDir, elsewhere;
        const QString running = (fromOurDirectory ? ourDir.path() : elsewhere.path()) + "/libcore";
        QVERIFY(QFile::copy("/bin/sleep", running));
        QVERIFY(QFile::copy("/bin/sleep", ourDir.path() + "/libcore") || fromOurDirectory);
        SingBoxRunner::setApplicationDirForTests(ourDir.path());
        QProcess leftover;
        leftover.start(running, {"30"});
        QVERIFY(leftover.waitForStarted());
        Json record = Json::object();
        record["pid"] = leftover.processId();
        record["executable"] =
            (recordNamesIt ? ourDir.path() + "/libcore" : QStringLiteral("/usr/bin/other")).toStdString();
        QCoro::waitFor(Preferences::setData(PrefKeys::coreProcess, QString::fromStdString(record.dump())));

        readyRunner(); // start-up
        QCOMPARE(leftover.state() == QProcess::NotRunning || leftover.waitForFinished(ended ? 10000 : 300),
                 ended);
        QCOMPARE(Preferences::getData<QString>(PrefKeys::coreProcess, {}), QString());
        SingBoxRunner::setApplicationDirForTests({});
        leftover.kill();
        leftover.waitForFinished();
    }

    // The user moves from Wi-Fi to a cable while connected: the proxy moves with them. On the
    // same service nothing runs.
    void proxyFollowsTheNetwork() {
        World world;
        world.file("services.txt", servicesListing({{"Wi-Fi", "en0"}, {"USB LAN", "en7"}}));
        auto runner = readyRunner();
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QCoro::waitFor(runner->followNetworkChange());
        QCOMPARE(proxyChanges(world.dir()).size(), 3);

        world.file("route.txt", routeOn("en7"));
        QCoro::waitFor(runner->followNetworkChange());
        QCOMPARE(proxyChanges(world.dir()).mid(3),
                 clearCalls("direct", "Wi-Fi") + setCalls("direct", "USB LAN"));
        QVERIFY(pointedRecord().contains("\"service\":\"USB LAN\""));
    }

    // Each of the three networksetup changes counts, directly and through the administrator:
    // a web proxy left set is a proxy that still leads to the core, so the record stays for a
    // retry; one that cannot be set is a failed point.
    void everyNetworksetupAnswerCounts_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("pointed");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("web proxy refused when pointing") << QStringList{"fail-setwebproxy"} << false << true;
        QTest::newRow("secure web proxy refused when pointing")
            << QStringList{"fail-setsecurewebproxy"} << false << true;
        QTest::newRow("web proxy refused when clearing")
            << QStringList{"fail-setwebproxystate"} << true << false;
        QTest::newRow("secure web proxy refused when clearing")
            << QStringList{"fail-setsecurewebproxystate"} << true << false;
        QTest::newRow("web proxy refused to the administrator too")
            << QStringList{"deny", "fail-setwebproxystate"} << true << false;
        QTest::newRow("web proxy refused to the administrator when pointing")
            << QStringList{"deny", "fail-setwebproxy"} << false << true;
    }

    void everyNetworksetupAnswerCounts() {
        QFETCH(QStringList, files);
        QFETCH(bool, pointed);
        QFETCH(bool, cleared);
        World world;
        for (const QString& name : files)
            world.file(name);
        auto runner = readyRunner();
        QCOMPARE(QCoro::waitFor(runner->setSystemProxy()), pointed);
        const qsizetype before = proxyChanges(world.dir()).size();
        QCOMPARE(QCoro::waitFor(runner->clearSystemProxy()), cleared);
        QCOMPARE(pointedRecord().contains("Wi-Fi"), !cleared);
        // every one of the three was turned off, or tried
        const QList<QStringList> clearing = proxyChanges(world.dir()).mid(before);
        const QString mode = files.contains("deny") ? "admin" : "direct";
        QCOMPARE(clearing.mid(clearing.size() - 3),
                 mode == "admin" ? adminClearCalls("Wi-Fi") : clearCalls("direct", "Wi-Fi"));

        for (const QString& name : files)
            QFile::remove(world.dir() + "/" + name);
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(pointedRecord(), QString());
    }

    // A tool that never answers is killed at its limit and counts as failed; it does not
    // outlive the call.
    void hangingToolIsEndedByItsLimit() {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath("pid");
        const QStringList arguments = {"-c", "echo $$ > \"$0\"; exec sleep 600", pidFile};
        const std::optional<QString> error =
            QCoro::waitFor(caught(tools::run("/bin/sh", arguments, tools::Limit(300))));
        QVERIFY(error);
        QVERIFY2(error->contains("did not finish within 300 ms"), qPrintable(*error));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 pid = file.readAll().trimmed().toLongLong();
        QVERIFY(pid > 0);
        QVERIFY(!alive(pid)); // killed and reaped
    }

    // An argument cut short at a NUL character would name something else (another network
    // service): such a call is not made at all.
    void argumentNoToolCanBeGivenIsRefused() {
        QTemporaryDir dir;
        const QString ran = dir.filePath("ran");
        const QStringList arguments = {"-c", "touch \"$0\"", ran + QChar(u'\0') + "-and-more"};
        const std::optional<QString> error = QCoro::waitFor(caught(tools::run("/bin/sh", arguments)));
        QVERIFY(error);
        QVERIFY2(error->contains("NUL"), qPrintable(*error));
        QVERIFY(!QFile::exists(ran));
    }

    // The administrator prompt waits for a person, who may take longer than any tool.
    void approvalPromptHasAPersonsTime() {
        World world;
        const ToolLimits limits(1500ms, 60s);
        world.file("deny");
        world.file("approval-delay", "2.5");
        auto runner = readyRunner();
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QCOMPARE(proxyChanges(world.dir()).mid(1), adminSetCalls("Wi-Fi"));
    }

    // A disconnect whose clearing fails leaves the core running (the proxy still leads to it)
    // and the connection "Started"; the retry that works ends the core and clears. The same
    // when the proxy cannot be pointed at the start, is left partly set, and cannot be cleared
    // either. A start whose approval was declined set nothing: it ends with nothing running.
    void failedClearingKeepsTheCoreRunning_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("fromTheStart");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("stillUp");
        QTest::newRow("approval declined")
            << QStringList{"deny", "decline"} << false << Failure::StopFailed << true;
        QTest::newRow("tool hangs") << QStringList{"hang"} << false << Failure::StopFailed << true;
        QTest::newRow("partly pointed at the start")
            << QStringList{"fail-setwebproxy", "fail-setsocksfirewallproxystate"} << true
            << Failure::ProxyFailed << true;
        QTest::newRow("approval declined at the start")
            << QStringList{"deny", "decline"} << true << Failure::ProxyFailed << false;
    }

    void failedClearingKeepsTheCoreRunning() {
        QFETCH(QStringList, files);
        QFETCH(bool, fromTheStart);
        QFETCH(Failure, failure);
        QFETCH(bool, stillUp);
        CoreWorld world;
        const ToolLimits limits(1s, 1s);
        ConnectionController& connection = connectionWith(readyRunner());
        auto& runner = static_cast<SingBoxRunner&>(connection.runner());
        auto refuse = [&] {
            for (const QString& name : files)
                world.file(name);
        };
        if (fromTheStart)
            refuse();
        Failure connected = QCoro::waitFor(connection.switchTo("HK-auto", "HK"));
        if (!fromTheStart) {
            QCOMPARE(connected, Failure::None);
            refuse();
            connected = QCoro::waitFor(connection.disconnect());
        }
        QCOMPARE(connected, failure);
        const qint64 pid = world.coreRuns().value(0).section(' ', 0, 0).toLongLong();
        QVERIFY(pid > 0);
        if (!stillUp) {
            QCOMPARE(connection.state(), State::Stopped);
            QVERIFY(spinUntil([&] { return !alive(pid); }));
            QCOMPARE(pointedRecord(), QString());
            return;
        }
        QCOMPARE(connection.state(), State::Started);
        QVERIFY(runner.process);
        QCOMPARE(runner.process->processId(), pid);
        spin(100); // a core being ended would be gone by now
        QVERIFY(alive(pid));
        QCOMPARE(runner.process->state(), QProcess::Running);
        QVERIFY(pointedRecord().contains("Wi-Fi"));
        QVERIFY(Preferences::getData<QString>(PrefKeys::coreProcess, {}).contains(QString::number(pid)));

        for (const QString& name : files)
            QFile::remove(world.dir() + "/" + name);
        QCOMPARE(QCoro::waitFor(connection.disconnect()), Failure::None);
        QCOMPARE(connection.state(), State::Stopped);
        QVERIFY(spinUntil([&] { return !alive(pid); }));
        QCOMPARE(proxyChanges(world.dir()).mid(proxyChanges(world.dir()).size() - 3),
                 clearCalls("direct", "Wi-Fi"));
        QCOMPARE(pointedRecord(), QString());
    }

    // A core that dies after it answered but before the proxy points at it fails the start:
    // the proxy is cleared again instead of leading to a dead port.
    void coreDyingWhileTheProxyIsPointedFailsTheStart() {
        CoreWorld world;
        world.file("end-core");
        auto runner = readyRunner();
        QSignalSpy exits(runner.get(), &CoreRunner::coreExited);
        LogCapture log;
        QCOMPARE(startWithServedConfiguration(*runner), CoreRunner::StartResult::CoreExited);
        QVERIFY(log.contains("libcore exited while the system proxy was pointed at it"));
        QVERIFY(!runner->process);
        QCOMPARE(proxyChanges(world.dir()), setCalls("direct", "Wi-Fi") + clearCalls("direct", "Wi-Fi"));
        QCOMPARE(pointedRecord(), QString());
        spin(200);
        QCOMPARE(exits.size(), 0); // the start reported it
    }
};

QTEST_GUILESS_MAIN(CoreRunnerTest)
#include "test_core_runner.moc"
