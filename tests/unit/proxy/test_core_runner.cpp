// The core runner on Linux with the macOS tools faked (they record their arguments and answer
// like macOS): network service detection, the system proxy with and without administrator
// rights, names that try to break out of the quoting, the crash record, and the core process
// lifecycle with a stand-in core.
#include "ProxyFixtures.h"
#include "service/ClashApiService.h"
#include "service/LoadingOverlay.h"
#include "service/ProxyNodeController.h"
#include "service/SingBoxServiceMac.h"
#include "storage/SpUtil.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace testsupport;
using namespace proxytest;

namespace {

const QString kFakeCoreDir = QStringLiteral(ORVANE_FIXTURES_DIR "/fake-core");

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
    return SpUtil::getData<QString>(SingBoxServiceMac::kPointedServiceKey, {});
}

QByteArray helloAnswer() {
    return ScriptedServer::answer(200, "application/json", R"({"hello":"clash"})");
}

// One test's world: a clean profile, the fake tools with their own state, the connection state.
struct World {
    CleanProfile profile;
    QTemporaryDir state;
    GlobalService& global;
    World() : global(registerGlobal()) { useFakeMacTools(state.path()); }
    QString dir() const { return state.path(); }
    void file(const QString& name, const QString& content = {}) {
        writeFile(dir() + "/" + name, content.toUtf8());
    }
};

std::unique_ptr<SingBoxServiceMac> readyRunner() {
    auto runner = std::make_unique<SingBoxServiceMac>();
    QCoro::waitFor(runner->init());
    return runner;
}

// A backend serving one configuration, a control interface that answers, the stand-in core.
struct CoreWorld : World {
    ScriptedServer backend;
    ScriptedServer control;
    CoreWorld() {
        backend.script({configAnswer(sampleConfig())});
        useBackend(backend.base());
        control.script({helloAnswer()});
        ClashApiService::setBaseUrlForTests(control.base());
        SingBoxServiceMac::setApplicationDirForTests(kFakeCoreDir);
        Services::put(std::make_unique<ProxyNodeController>());
        for (const char* v :
             {"FAKE_CORE_SECONDS", "FAKE_CORE_EXIT", "FAKE_CORE_TERM_DELAY", "FAKE_CORE_TERM_EXIT"})
            qunsetenv(v);
    }
    ~CoreWorld() {
        ClashApiService::setBaseUrlForTests({});
        SingBoxServiceMac::setApplicationDirForTests({});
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
        QTest::newRow("wi-fi") << "" << "" << "Wi-Fi";
        QTest::newRow("rest of the header line")
            << routeOn("en7") << servicesListing({{"Wi-Fi", "en0"}, {"USB 10/100/1000 LAN", "en7"}})
            << "USB 10/100/1000 LAN";
        QTest::newRow("trailing space kept")
            << routeOn("en5") << servicesListing({{"Wi-Fi", "en0"}, {"Office LAN ", "en5"}}) << "Office LAN ";
        QTest::newRow("device test is a substring test")
            << routeOn("en1") << servicesListing({{"Thunderbolt Ethernet", "en10"}, {"Wi-Fi", "en1"}})
            << "Thunderbolt Ethernet";
        QTest::newRow("no interface line") << "   route to: default\ndestination: default\n" << "" << "Wi-Fi";
        QTest::newRow("no default route") << "fail" << "" << "Wi-Fi";
        QTest::newRow("interface without service") << routeOn("utun4") << "" << "Wi-Fi";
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
        SingBoxServiceMac runner;
        QCOMPARE(QCoro::waitFor(runner._detectActiveService()), service);
    }

    // Direct changes when networksetup allows them; the record of the pointed service lives
    // exactly as long as the proxy points at the core.
    void proxySetAndClearedDirectly() {
        World world;
        auto runner = readyRunner();
        QCoro::waitFor(runner->setSystemProxy());
        QCOMPARE(world.global.connectionStatus(), ConnectionStatus::Started);
        QVERIFY(world.global.isConnected());
        QCOMPARE(proxyChanges(world.dir()), setCalls("direct", "Wi-Fi"));
        QVERIFY(pointedRecord().contains("\"service\":\"Wi-Fi\""));

        QCoro::waitFor(runner->clearSystemProxy());
        QCOMPARE(world.global.connectionStatus(), ConnectionStatus::Stopped);
        QVERIFY(!world.global.isConnected());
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

        QCoro::waitFor(runner->setSystemProxy());
        QCoro::waitFor(runner->clearSystemProxy());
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

    // The user declines: the state still says connected (as before), and the record stays so
    // the next start-up tries the clearing again.
    void declinedApproval() {
        World world;
        world.file("deny");
        world.file("decline");
        auto runner = readyRunner();
        LogCapture log;
        QCoro::waitFor(runner->setSystemProxy());
        QCOMPARE(world.global.connectionStatus(), ConnectionStatus::Started);
        QVERIFY(log.contains("Admin proxy setting failed: 0:88: execution error: User canceled. (-128)"));
        QCoro::waitFor(runner->clearSystemProxy());
        QCOMPARE(world.global.connectionStatus(), ConnectionStatus::Stopped);
        QVERIFY(log.contains("Admin proxy clearing failed: "));
        QVERIFY(pointedRecord().contains("Wi-Fi"));
    }

    void stopWithoutCoreStillClears() {
        World world;
        auto runner = readyRunner();
        world.global.connectionStatus.set(ConnectionStatus::Stopping);
        QCoro::waitFor(runner->stop());
        QCOMPARE(world.global.connectionStatus(), ConnectionStatus::Stopped);
        QCOMPARE(proxyChanges(world.dir()), clearCalls("direct", "Wi-Fi"));
        QVERIFY(
            spinUntil([&] { return toolCalls(world.dir()).contains(QStringList{"killall", "libcore"}); }));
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
        QCoro::waitFor(SpUtil::setData(SingBoxServiceMac::kPointedServiceKey, record));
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

        QCoro::waitFor(SpUtil::setData(SingBoxServiceMac::kPointedServiceKey, liveRecord));
        readyRunner();
        QCOMPARE(proxyChanges(world.dir()).size(), 3);
        QCOMPARE(pointedRecord(), liveRecord.toString());
        survivor.kill();
        survivor.waitForFinished();
    }

    // Without the tools (a Linux desktop, a damaged system) the runner still becomes ready.
    void crashRecordWithoutToolsStillLetsTheRunnerStart() {
        World world;
        qputenv("ORVANE_NETWORKSETUP_PATH", "/nonexistent/networksetup");
        const QVariant record = QStringLiteral("{\"service\":\"Wi-Fi\",\"pid\":0}");
        QCoro::waitFor(SpUtil::setData(SingBoxServiceMac::kPointedServiceKey, record));
        SingBoxServiceMac runner;
        LogCapture log;
        QCOMPARE(QCoro::waitFor(caught(runner.init())), std::nullopt);
        QVERIFY(log.contains("Failed to clear the proxy left by the last session: "));
        QCOMPARE(pointedRecord(), record.toString());
    }

    void configurationForTheCore_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("adapted");
        const QString inbound = QString::fromStdString(SingBoxServiceMac::replacementInbound().dump());
        QCOMPARE(inbound, QStringLiteral(
                              R"({"listen":"127.0.0.1","listen_port":17890,"tag":"mixed-in","type":"mixed",)"
                              R"("sniff":true,"sniff_override_destination":true,"set_system_proxy":false})"));
        const QString clash =
            R"("experimental":{"clash_api":{"external_controller":"127.0.0.1:33564","secret":"S"}})";
        QTest::newRow("tun and mixed replaced in place")
            << R"({"log":{},"inbounds":[{"type":"tun"},{"type":"mixed","listen_port":7890}],"route":{}})"
            << R"({"log":{},"inbounds":[)" + inbound + R"(],"route":{},)" + clash + "}";
        QTest::newRow("no inbounds: appended")
            << R"({"outbounds":[]})" << R"({"outbounds":[],"inbounds":[)" + inbound + "]," + clash + "}";
        QTest::newRow("control on the network and without secret")
            << R"({"experimental":{"cache_file":{"enabled":true},"clash_api":{"external_controller":"0.0.0.0:33564","default_mode":"rule"}}})"
            << R"({"experimental":{"cache_file":{"enabled":true},"clash_api":{"external_controller":"127.0.0.1:33564",)"
               R"("default_mode":"rule","secret":"S"}},"inbounds":[)" +
                   inbound + "]}";
    }

    void configurationForTheCore() {
        QFETCH(QString, config);
        QFETCH(QString, adapted);
        QCOMPARE(SingBoxServiceMac::adaptConfig(config, "S"), adapted);
        QVERIFY_THROWS_EXCEPTION(std::exception, SingBoxServiceMac::adaptConfig("[1]", "S"));
    }

    // The stand-in core runs with our configuration; the proxy is pointed once the control
    // interface answers our secret. A clean exit leaves the state; any other clears the proxy.
    void coreLifecycle_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("statusAfterExit");
        QTest::newRow("clean exit") << 0 << ConnectionStatus::Started;
        QTest::newRow("failure exit") << 2 << ConnectionStatus::Stopped;
    }

    void coreLifecycle() {
        QFETCH(int, exitCode);
        QFETCH(QString, statusAfterExit);
        CoreWorld world;
        qputenv("FAKE_CORE_SECONDS", "1");
        qputenv("FAKE_CORE_EXIT", QByteArray::number(exitCode));
        auto runner = readyRunner();
        QVERIFY(QCoro::waitFor(runner->start()));
        QCOMPARE(world.global.connectionStatus(), ConnectionStatus::Started);
        QVERIFY(runner->process);

        const QString configPath = runner->workingDir + "/config.json";
        QCOMPARE(world.coreRuns().size(), 1);
        QVERIFY(world.coreRuns().first().endsWith(" run -c " + configPath));
        QFile file(configPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json written = Json::parse(file.readAll().toStdString());
        QCOMPARE(written["inbounds"], Json::array({SingBoxServiceMac::replacementInbound()}));
        QCOMPARE(written["experimental"]["clash_api"]["external_controller"], "127.0.0.1:33564");
        const QByteArray secret = QByteArray::fromStdString(written["experimental"]["clash_api"]["secret"]);
        QCOMPARE(secret.size(), 64);
        QVERIFY(world.control.requests().first().contains("\r\nAuthorization: Bearer " + secret + "\r\n"));
        QCOMPARE(proxyChanges(world.dir()), setCalls("direct", "Wi-Fi"));

        QVERIFY(spinUntil([&] { return !runner->process; }));
        spin(300);
        QCOMPARE(world.global.connectionStatus(), statusAfterExit);
        QCOMPARE(proxyChanges(world.dir()).size(), exitCode == 0 ? 3 : 6);
    }

    // A core that dies on its configuration fails the start before the proxy is touched.
    void coreDyingDuringStartFailsTheStart() {
        CoreWorld world;
        world.control.script({std::nullopt}); // nobody answers
        qputenv("FAKE_CORE_SECONDS", "0");
        qputenv("FAKE_CORE_EXIT", "1");
        auto runner = readyRunner();
        LogCapture log;
        QVERIFY(!QCoro::waitFor(runner->start()));
        QVERIFY(log.contains("Failed to start libcore process: "));
        QVERIFY(!runner->process);
        spin(200);
        QCOMPARE(world.global.connectionStatus(), ConnectionStatus::Stopped);
        QVERIFY(proxyChanges(world.dir()).isEmpty());
    }

    // An older core that exits late (non-zero) after a reconnect leaves the new one alone.
    void lateExitOfAnOlderCoreIsIgnored() {
        CoreWorld world;
        qputenv("FAKE_CORE_TERM_DELAY", "0.5");
        qputenv("FAKE_CORE_TERM_EXIT", "3");
        auto runner = readyRunner();
        QVERIFY(QCoro::waitFor(runner->start()));
        QCoro::waitFor(runner->stop());
        QVERIFY(QCoro::waitFor(runner->start()));
        QProcess* newer = runner->process;
        QVERIFY(newer);
        const int changes = int(proxyChanges(world.dir()).size());
        QTest::qWait(1200); // the older core ends now, with 3
        QCOMPARE(runner->process.data(), newer);
        QCOMPARE(world.global.connectionStatus(), ConnectionStatus::Started);
        QCOMPARE(proxyChanges(world.dir()).size(), changes);
        QCOMPARE(world.coreRuns().size(), 2);
    }

    void startFailuresShowTheirMessage_data() {
        QTest::addColumn<bool>("withConfiguration");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no configuration") << false << "当前没有节点";
        QTest::newRow("no executable") << true << "找不到核心组件";
    }

    void startFailuresShowTheirMessage() {
        QFETCH(bool, withConfiguration);
        QFETCH(QString, toast);
        CoreWorld world;
        if (!withConfiguration)
            world.backend.script({envelopeAnswer(R"({"code":1401,"message":"no","data":null})")});
        QTemporaryDir emptyApp;
        SingBoxServiceMac::setApplicationDirForTests(emptyApp.path());
        auto runner = readyRunner();
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);
        QVERIFY(!QCoro::waitFor(runner->start()));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(1).toString(), toast);
        QCOMPARE(QFile::exists(runner->workingDir + "/config.json"), withConfiguration);
        QVERIFY(proxyChanges(world.dir()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(CoreRunnerTest)
#include "test_core_runner.moc"
