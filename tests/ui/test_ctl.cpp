// Terminal control: the same paths as the buttons, over a socket only this user can open.
#include "TestSupport.h"
#include "UiHarness.h"

#include "ControlServer.h"
#include "service/GlobalService.h"
#include "service/ServiceRegistry.h"
#include "service/UserController.h"
#include "storage/CacheUtils.h"
#include "utils/AppLocalizations.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

using namespace testsupport;

namespace {

struct MemberBackend {
    ScriptedServer server;
    MemberBackend() {
        server.respond([](const QByteArray& request) -> std::optional<QByteArray> {
            if (request.startsWith("GET /v1/auth/user"))
                return ScriptedServer::answer(200, "application/json", R"({"code":0,"data":{"id":"7","is_vip":1}})");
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
    return {child.exitCode(), QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError())};
}

} // namespace

class CtlTest : public QObject {
    Q_OBJECT

private slots:
    void commandsRunTheButtonPaths() {
        CleanProfile profile;
        qputenv("XDG_RUNTIME_DIR", profile.dataDir().toUtf8());
        QDir().mkpath(profile.dataDir());
        MemberBackend backend;
        UiHarness::startServices();
        ControlServer server;
        QVERIFY(server.listen());

        // only the owner may open the socket
        const QFileInfo socket(ControlServer::socketPath());
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFileDevice::Permissions());

        auto [code, out] = ctl({"status"});
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("status: Stopped") && out.contains("selected: ALL-auto"), qPrintable(out));
        QVERIFY(out.contains("upload: 0.00 KB/s"));

        // signed out: the button's message and a failure
        std::tie(code, out) = ctl({"connect"});
        QCOMPARE(code, 1);
        QVERIFY2(out.contains("Please login first"), qPrintable(out));

        Services::find<UserController>().isLogin = true;
        Services::find<UserController>().authorization = "tok-ctl-test-0000001";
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

    void clientWithoutRunningClientSaysSo() {
        CleanProfile profile;
        qputenv("XDG_RUNTIME_DIR", profile.dataDir().toUtf8());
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
