// The proxy core for real: the reference backend serves the configuration, sing-box runs as
// libcore, two ss-server upstreams (HK, JP) carry the traffic, and the macOS tools are the
// recording fakes. Only loopback addresses are used.
#include "TestSupport.h"
#include "account/UserController.h"
#include "api/ApiClient.h"
#include "api/Requests.h"
#include "catalog/DelayTable.h"
#include "catalog/NodeCatalog.h"
#include "connection/NetworkWatcher.h"
#include "connection/TrafficMeter.h"
#include "engine/CoreConfig.h"
#include "engine/CoreControlClient.h"
#include "engine/SingBoxRunner.h"
#include "model/LoginInfo.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/ServiceRegistry.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <csignal>
#include <sys/types.h>

using namespace testsupport;

namespace {

int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool portFree(int port) {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, quint16(port));
}

bool alive(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// The web the user reaches through the proxy: /hello answers its path, /big sends `size`
// bytes, a POST is read to its end and answered "ok".
class WebServer {
public:
    WebServer() {
        m_server.respond([](const QByteArray& request) -> std::optional<QByteArray> {
            const QByteArray path = request.split(' ').value(1);
            QByteArray body = "ok";
            if (path.startsWith("/big"))
                body = QByteArray(path.mid(5).toInt(), 'x');
            else if (request.startsWith("GET"))
                body = "hello " + path;
            return ScriptedServer::answer(200, "text/plain", body);
        });
    }
    int port() const { return m_server.port(); }

private:
    ScriptedServer m_server;
};

// The delay-test target: https on loopback, 204 after 20 ms (the core counts 0 ms as failure).
class DelayTarget {
public:
    DelayTarget(const QString& certFile, const QString& keyFile) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate::fromPath(certFile).value(0));
        QFile key(keyFile);
        key.open(QIODevice::ReadOnly);
        tls.setPrivateKey(QSslKey(&key, QSsl::Rsa));
        m_server.setSslConfiguration(tls);
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    QTimer::singleShot(20, socket, [socket] {
                        socket->write("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
                        socket->disconnectFromHost();
                    });
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const {
        return QStringLiteral("https://127.0.0.1:%1/generate_204").arg(m_server.serverPort());
    }
    int requests = 0;

private:
    QSslServer m_server;
};

// One shadowsocks upstream; its log names every destination it connects to. The core's
// groups probe a public address on their own; the upstream refuses it (loopback only here).
class Upstream {
public:
    Upstream(const QString& logFile, const QString& password) : port(freePort()), m_log(logFile) {
        const QString acl = logFile + ".acl";
        QFile aclFile(acl);
        aclFile.open(QIODevice::WriteOnly);
        aclFile.write("[outbound_block_list]\n(^|\\.)gstatic\\.com$\n");
        aclFile.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(logFile);
        m_process.start("ss-server", {"-s", "127.0.0.1", "-p", QString::number(port), "-k", password, "-m",
                                      "aes-256-gcm", "-v", "--acl", acl});
        m_process.waitForStarted();
        spinUntil([this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(port));
            return probe.waitForConnected(100);
        });
    }
    ~Upstream() {
        m_process.terminate();
        if (!m_process.waitForFinished(2000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
    int connectionsTo(int webPort) const {
        return int(fileText(m_log).count(QStringLiteral("connect to localhost:%1").arg(webPort)));
    }
    const int port;

private:
    QString m_log;
    QProcess m_process;
};

ConnectionController& connection() {
    return Services::find<ConnectionController>();
}
SingBoxRunner& runner() {
    return static_cast<SingBoxRunner&>(connection().runner());
}
using State = ConnectionController::State;
using Failure = ConnectionController::Failure;

} // namespace

class RealCoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Upstream> m_hk, m_jp;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<WebServer> m_web;
    std::unique_ptr<DelayTarget> m_delay;
    std::unique_ptr<CleanProfile> m_profile;
    QString m_token;
    std::unique_ptr<Backend> m_served; // serves served.json as its configuration

    QString tools() const { return m_dir.path() + "/macos"; }

    // Proxy changes recorded by the fake networksetup since `from`, "tool-option service".
    QStringList proxyChanges() const {
        QStringList out;
        for (const QString& line : fileText(tools() + "/calls.log").split('\n'))
            if (line.startsWith("networksetup") && line.section('\t', 1, 1).startsWith("-set"))
                out << line.section('\t', 1, 2);
        return out;
    }

    // curl through the local listener, the way a user's terminal would.
    QString curl(const QStringList& args, int timeoutMs = 15000) {
        QProcess p;
        p.start("curl", QStringList{"-s", "--noproxy", "", "-x", "http://127.0.0.1:17890"} + args);
        spinUntil([&] { return p.state() == QProcess::NotRunning; }, timeoutMs);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QString hello(const QString& path) {
        return curl({QStringLiteral("http://localhost:%1%2").arg(m_web->port()).arg(path)});
    }

    // The services as start-up registers them, on the preferences of this test.
    void startServices() {
        Services::putAsync<NetworkWatcher>([]() -> QCoro::Task<std::unique_ptr<NetworkWatcher>> {
            auto service = std::make_unique<NetworkWatcher>();
            co_await service->init();
            co_return service;
        });
        QVERIFY(spinUntil([] { return Services::isRegistered<NetworkWatcher>(); }));
        auto core = std::make_unique<SingBoxRunner>();
        QCoro::waitFor(core->init());
        connectionWith(std::move(core));
        Services::find<UserController>().adoptLogin(signedInWith(m_token)); // a member of the backend
        Services::put(std::make_unique<NodeCatalog>());
        Services::put(std::make_unique<TrafficMeter>());
    }

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(programPath("libcore")));
        QDir(m_dir.path()).mkpath("macos");
        qputenv("PATH", fixturesPath("fake-macos").toUtf8() + ":" + qgetenv("PATH"));
        qputenv("ORVANE_NETWORKSETUP_PATH", fixturesPath("fake-macos/networksetup").toUtf8());
        qputenv("ORVANE_FAKE_MACOS_DIR", tools().toUtf8());

        // a test CA and a loopback certificate for the delay target; the core trusts the CA
        const QString d = m_dir.path();
        QVERIFY(run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key",
                                "-out", d + "/ca.pem", "-days", "2", "-subj", "/CN=Orvane Test CA"}));
        QVERIFY(run("openssl", {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/leaf.key", "-out",
                                d + "/leaf.csr", "-subj", "/CN=127.0.0.1"}));
        QFile ext(d + "/leaf.ext");
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        QVERIFY(run("openssl",
                    {"x509", "-req", "-in", d + "/leaf.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key",
                     "-CAcreateserial", "-out", d + "/leaf.pem", "-days", "2", "-extfile", d + "/leaf.ext"}));
        // The control interface's delay test does not see the configuration's "certificate"
        // section in this core; the process-wide trust store does.
        qputenv("SSL_CERT_FILE", (d + "/ca.pem").toUtf8());
        m_delay = std::make_unique<DelayTarget>(d + "/leaf.pem", d + "/leaf.key");
        qputenv("ORVANE_DELAY_TEST_URL", m_delay->url().toUtf8());

        m_hk = std::make_unique<Upstream>(d + "/ss-hk.log", "hk-secret");
        m_jp = std::make_unique<Upstream>(d + "/ss-jp.log", "jp-secret");
        QFile upstreams(d + "/upstreams.json");
        QVERIFY(upstreams.open(QIODevice::WriteOnly));
        // every region on an upstream: a "direct" region would send the core's own probes out
        const QString hk =
            QStringLiteral(
                R"([{"server":"127.0.0.1","server_port":%1,"method":"aes-256-gcm","password":"hk-secret"}])")
                .arg(m_hk->port);
        const QString jp =
            QStringLiteral(
                R"([{"server":"127.0.0.1","server_port":%1,"method":"aes-256-gcm","password":"jp-secret"}])")
                .arg(m_jp->port);
        upstreams.write(QStringLiteral(R"({"HK":%1,"SG":%1,"JP":%2,"US":%2})").arg(hk, jp).toUtf8());
        upstreams.close();
        // a member: only members get the upstreams' passwords
        m_backend = std::make_unique<Backend>(
            QStringList{"--upstreams", d + "/upstreams.json", "--trial-minutes", "600"});
        QVERIFY2(m_backend->started(), qPrintable(m_backend->log()));
        m_web = std::make_unique<WebServer>();
    }

    void init() {
        m_profile = std::make_unique<CleanProfile>();
        QFile::remove(tools() + "/calls.log");
        m_backend->useForClient();
        QCoro::waitFor(StoredChoices::saveSelectedRegion("OTHER"));
        if (m_token.isEmpty()) {
            const Json body = {{"account", "real-core-device"},
                               {"account_key", "real-core-device"},
                               {"account_type", "APPLE_UID"}};
            m_token = LoginInfo::fromJson(QCoro::waitFor(UserRequest::login(body)).data).token;
            QVERIFY(!m_token.isEmpty());
        }
        ApiClient::instance().interceptor().setSession({[t = m_token] { return t; }, {}});
        startServices();
    }

    void cleanup() {
        if (Services::isRegistered<ConnectionController>())
            QCoro::waitFor(connection().stopEverything());
        m_profile.reset();
    }

    void cleanupTestCase() {
        m_served.reset();
        m_web.reset();
        m_backend.reset();
        m_jp.reset();
        m_hk.reset();
    }

    // The client signed in, as a member, to a backend that serves `config` as it stands: a
    // provider's own file, or a compromised one.
    void serve(const Json& config) {
        const QString path = m_dir.path() + "/served.json";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(config.dump()));
        file.close();
        if (!m_served) {
            m_served = std::make_unique<Backend>(QStringList{"--config", path, "--trial-minutes", "600"});
            QVERIFY2(m_served->started(), qPrintable(m_served->log()));
        }
        m_served->useForClient();
        const Json body = {
            {"account", "served-device"}, {"account_key", "served-device"}, {"account_type", "APPLE_UID"}};
        const QString token = LoginInfo::fromJson(QCoro::waitFor(UserRequest::login(body)).data).token;
        QVERIFY(!token.isEmpty());
        ApiClient::instance().interceptor().setSession({[token] { return token; }, {}});
        Services::find<UserController>().adoptLogin(signedInWith(token));
    }

    // A working configuration through the HK upstream, as a provider would write it.
    Json providerConfig(const QString& password = "hk-secret", int port = 0) const {
        return Json::parse(QStringLiteral(R"({"log":{"level":"info"},
            "inbounds":[{"type":"mixed","tag":"in","listen":"127.0.0.1","listen_port":7890}],
            "outbounds":[{"type":"selector","tag":"select","outbounds":["HK-auto"]},
                         {"type":"urltest","tag":"HK-auto","outbounds":["hk"]},
                         {"type":"shadowsocks","tag":"hk","server":"127.0.0.1","server_port":%1,
                          "method":"aes-256-gcm","password":%2},
                         {"type":"direct","tag":"direct"}],
            "route":{"final":"select"},
            "experimental":{"clash_api":{"external_controller":"127.0.0.1:13564"}}})")
                               .arg(port ? port : m_hk->port)
                               .arg(toQ(Json(toStd(password)).dump()))
                               .toStdString());
    }

    // What a compromised backend could ask of the core, beyond proxying: none of it happens,
    // the connect is refused with the message for a configuration we cannot run, and no core
    // is started. MARKER, FILE and PORT stand for a file the attack would create, a file of the
    // user's, and a free port.
    void hostileConfigurationIsRefused_data() {
        QTest::addColumn<QString>("addition");
        QTest::newRow("a tor outbound running a program")
            << R"({"outbounds":[{"type":"tor","tag":"tor","executable_path":"SCRIPT","extra_args":["MARKER"],"data_directory":"DIR"}]})";
        QTest::newRow("an outbound running a program, spelt otherwise")
            << R"({"outbounds":[{"type":"tor","tag":"tor","Executable_Path":"SCRIPT","EXTRA_ARGS":["MARKER"]}]})";
        QTest::newRow("a debug listener") << R"({"experimental":{"debug":{"listen":"127.0.0.1:PORT"}}})";
        QTest::newRow("a rule-set from a local file")
            << R"({"route":{"rule_set":[{"type":"local","tag":"l","format":"source","path":"FILE"}],"rules":[{"rule_set":["l"],"outbound":"direct"}]}})";
        QTest::newRow("a hosts file of the user's")
            << R"({"dns":{"servers":[{"type":"hosts","tag":"h","path":["FILE"]}]}})";
    }

    void hostileConfigurationIsRefused() {
        QFETCH(QString, addition);
        const QString marker = m_dir.path() + "/marker";
        const QString script = m_dir.path() + "/attack.sh";
        const QString usersFile = m_dir.path() + "/users-file.json";
        QFile::remove(marker);
        QFile scriptFile(script);
        QVERIFY(scriptFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scriptFile.write("#!/bin/sh\ntouch \"$1\"\nexec sleep 30\n");
        scriptFile.close();
        QVERIFY(scriptFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile users(usersFile);
        QVERIFY(users.open(QIODevice::WriteOnly | QIODevice::Truncate));
        users.write(R"({"version":1,"rules":[]})");
        users.close();
        const int port = freePort();
        addition.replace("SCRIPT", script).replace("MARKER", marker).replace("DIR", m_dir.path());
        addition.replace("FILE", usersFile).replace("PORT", QString::number(port));

        Json config = providerConfig();
        const Json extra = Json::parse(addition.toStdString());
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            if (it.key() == "outbounds")
                for (const Json& outbound : it.value())
                    config["outbounds"].push_back(outbound);
            else
                config[it.key()] = it.value();
        }
        serve(config);
        LogCapture log;

        const Failure failure = QCoro::waitFor(connection().connect());
        QCOMPARE(failure, Failure::ConfigNotWritable); // "VPN config error, please reset."
        QCOMPARE(connection().state(), State::Stopped);
        QVERIFY(log.contains("refused /")); // the member, by its pointer
        QVERIFY(!runner().process);
        QTest::qWait(500); // a program the core started would have made its mark by now
        QVERIFY(!QFile::exists(marker));
        QVERIFY(portFree(port) && portFree(17890) && portFree(33564));
        QVERIFY(proxyChanges().isEmpty());
    }

    // What a provider's configuration may well carry and we keep, made safe: the core's cache
    // pointed at a file of the user's lives in our Working directory instead, and a password
    // holding the digits of the core's old control port is sent as written.
    void providerConfigurationRunsSafely() {
        const QString usersFile = m_dir.path() + "/authorized_keys";
        QFile users(usersFile);
        QVERIFY(users.open(QIODevice::WriteOnly | QIODevice::Truncate));
        users.write("ssh-ed25519 AAAA user@host\n");
        users.close();
        Upstream odd(m_dir.path() + "/ss-odd.log", "pw-13564-x");
        Json config = providerConfig("pw-13564-x", odd.port);
        config["experimental"]["cache_file"] = {{"enabled", true}, {"path", toStd(usersFile)}};
        serve(config);

        QCOMPARE(QCoro::waitFor(connection().connect()), Failure::None);
        QCOMPARE(hello("/through-odd"), QStringLiteral("hello /through-odd"));
        QVERIFY(odd.connectionsTo(m_web->port()) >= 1);
        QCOMPARE(fileText(usersFile), QStringLiteral("ssh-ed25519 AAAA user@host\n"));
        QVERIFY(QFile::exists(runner().workingDir + "/cache.db"));
        QCOMPARE(QCoro::waitFor(connection().disconnect()), Failure::None);
    }

    // Connect, browse through the HK and then the JP upstream, disconnect: nothing is left
    // running and the proxy is cleared.
    void connectBrowseSwitchAndDisconnect() {
        QCOMPARE(QCoro::waitFor(connection().switchTo("HK-auto", "HK")), Failure::None);
        QCOMPARE(connection().state(), State::Started);
        QCOMPARE(proxyChanges(), (QStringList{"-setsocksfirewallproxy\tWi-Fi", "-setwebproxy\tWi-Fi",
                                              "-setsecurewebproxy\tWi-Fi"}));
        const qint64 pid = runner().process->processId();

        // the backend's listener is replaced by ours; the control interface is ours alone
        const Json config = Json::parse(fileText(runner().workingDir + "/config.json").toStdString());
        QCOMPARE(config["inbounds"], Json::array({coreconfig::replacementInbound()}));
        QCOMPARE(config["experimental"]["clash_api"]["secret"].get<std::string>(),
                 CoreControlClient::secret().toStdString());

        QCOMPARE(hello("/one"), QStringLiteral("hello /one"));
        QVERIFY(m_hk->connectionsTo(m_web->port()) >= 1);
        const int viaJp = m_jp->connectionsTo(m_web->port());

        QCOMPARE(QCoro::waitFor(connection().switchTo("JP-auto", "JP")), Failure::None); // hot switch
        QCOMPARE(runner().process->processId(), pid);
        QCOMPARE(hello("/two"), QStringLiteral("hello /two"));
        QVERIFY(spinUntil([&] { return m_jp->connectionsTo(m_web->port()) == viaJp + 1; }));

        QCOMPARE(QCoro::waitFor(connection().disconnect()), Failure::None);
        QCOMPARE(connection().state(), State::Stopped);
        QVERIFY(spinUntil([&] { return !alive(pid); }));
        QCOMPARE(proxyChanges().mid(3),
                 (QStringList{"-setsocksfirewallproxystate\tWi-Fi", "-setwebproxystate\tWi-Fi",
                              "-setsecurewebproxystate\tWi-Fi"}));
        QVERIFY(!fileText(tools() + "/calls.log").contains("killall")); // only our own core ends
        QCOMPARE(Preferences::getData<QString>(SingBoxRunner::kPointedServiceKey, {}), QString());
    }

    // While data flows the speed line moves; the delay test fills the table.
    void speedsAndDelays() {
        TrafficMeter& stats = Services::find<TrafficMeter>();
        stats.start(connection());
        QStringList ups, downs;
        connect(&stats, &TrafficMeter::speedChanged, [&] {
            ups << stats.uploadSpeed();
            downs << stats.downloadSpeed();
        });
        QCOMPARE(QCoro::waitFor(connection().switchTo("JP-auto", "JP")), Failure::None);

        QFile payload(m_dir.path() + "/payload.bin");
        QVERIFY(payload.open(QIODevice::WriteOnly));
        payload.write(QByteArray(1500000, 'u'));
        payload.close();
        QProcess upload, download;
        const QString target = QStringLiteral("http://localhost:%1").arg(m_web->port());
        upload.start("curl", {"-s", "-o", "/dev/null", "--limit-rate", "400k", "-x", "http://127.0.0.1:17890",
                              "--data-binary", "@" + payload.fileName(), target + "/upload"});
        download.start("curl", {"-s", "-o", "/dev/null", "--limit-rate", "400k", "-x",
                                "http://127.0.0.1:17890", target + "/big/1500000"});
        auto moving = [](const QStringList& seen) {
            return std::any_of(seen.begin(), seen.end(),
                               [](const QString& v) { return !v.startsWith("0.0"); });
        };
        QVERIFY2(spinUntil([&] { return moving(ups) && moving(downs); }, 10000),
                 qPrintable(ups.join(" | ") + " / " + downs.join(" | ")));
        spinUntil(
            [&] {
                return upload.state() == QProcess::NotRunning && download.state() == QProcess::NotRunning;
            },
            10000);

        int delayEvents = 0;
        DelayTable& delays = Services::find<DelayTable>();
        connect(&delays, &DelayTable::measured, [&] { ++delayEvents; });
        QCoro::waitFor(delays.measure());
        QVERIFY(spinUntil([&] { return delayEvents == 1; }));
        QVERIFY2(delays.delays().contains("JP-auto"),
                 qPrintable(QStringList(delays.delays().keys()).join(",")));
        for (int shown : delays.delays())
            QVERIFY(shown > 0);
        QVERIFY(m_delay->requests >= 2);

        QCOMPARE(QCoro::waitFor(connection().disconnect()), Failure::None);
        QCOMPARE(stats.uploadSpeed(), QStringLiteral("0.00 KB/s"));
        QCOMPARE(stats.downloadSpeed(), QStringLiteral("0.00 KB/s"));
    }

    // A core that goes away under us, however it ends (a TERM makes it exit with 0), is a
    // lost connection: "Stopped", the proxy cleared on the very service, the user told once.
    void killedCoreEndsTheConnection_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("KILL") << int(SIGKILL);
    }

    void killedCoreEndsTheConnection() {
        QFETCH(int, signal);
        QSignalSpy lost(&connection(), &ConnectionController::connectionLost);
        QCOMPARE(QCoro::waitFor(connection().switchTo("HK-auto", "HK")), Failure::None);
        const qint64 pid = runner().process->processId();
        ::kill(pid_t(pid), signal);
        QVERIFY(spinUntil([] { return connection().state() == State::Stopped; }));
        QCOMPARE(proxyChanges().mid(3),
                 (QStringList{"-setsocksfirewallproxystate\tWi-Fi", "-setwebproxystate\tWi-Fi",
                              "-setsecurewebproxystate\tWi-Fi"}));
        QCOMPARE(lost.size(), 1);
        QVERIFY(!runner().process);
    }

    // The client went away while connected (here: its services vanish without a stop, and
    // the core with them); the next start-up clears the proxy it left behind.
    void crashRecordIsHonouredAtNextStartUp() {
        QCOMPARE(QCoro::waitFor(connection().switchTo("HK-auto", "HK")), Failure::None);
        const qint64 pid = runner().process->processId();
        Services::clear(); // no stop, no clearing: as after a crash
        QVERIFY(spinUntil([&] { return !alive(pid); }));
        QCOMPARE(proxyChanges().size(), 3);
        QVERIFY(Preferences::getData<QString>(SingBoxRunner::kPointedServiceKey, {}).contains("Wi-Fi"));

        startServices(); // the next start-up
        QVERIFY(spinUntil([&] { return proxyChanges().size() == 6; }));
        QCOMPARE(proxyChanges().mid(3),
                 (QStringList{"-setsocksfirewallproxystate\tWi-Fi", "-setwebproxystate\tWi-Fi",
                              "-setsecurewebproxystate\tWi-Fi"}));
        QVERIFY(spinUntil(
            [] { return Preferences::getData<QString>(SingBoxRunner::kPointedServiceKey, {}).isEmpty(); }));
        QCOMPARE(connection().state(), State::Stopped);
    }

    // A disconnect whose clearing fails (macOS refuses the direct change, the user declines
    // the approval) keeps the core serving the proxy that still leads to it, and the
    // connection "Started"; the retry that works ends the core and clears.
    void failedClearingKeepsTheCoreServing() {
        const QString deny = tools() + "/deny";
        const QString decline = tools() + "/decline";
        const auto removeFiles = qScopeGuard([&] {
            QFile::remove(deny);
            QFile::remove(decline);
        });
        QCOMPARE(QCoro::waitFor(connection().switchTo("HK-auto", "HK")), Failure::None);
        const qint64 pid = runner().process->processId();
        for (const QString& file : {deny, decline})
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));

        QCOMPARE(QCoro::waitFor(connection().disconnect()), Failure::StopFailed);
        QCOMPARE(connection().state(), State::Started);
        QVERIFY(alive(pid));
        QCOMPARE(hello("/still"), QStringLiteral("hello /still"));
        QVERIFY(Preferences::getData<QString>(SingBoxRunner::kPointedServiceKey, {}).contains("Wi-Fi"));

        QFile::remove(decline);
        QCOMPARE(QCoro::waitFor(connection().disconnect()), Failure::None);
        QCOMPARE(connection().state(), State::Stopped);
        QVERIFY(spinUntil([&] { return !alive(pid); }));
        QCOMPARE(proxyChanges().mid(proxyChanges().size() - 3),
                 (QStringList{"-setwebproxystate\tWi-Fi", "-setsecurewebproxystate\tWi-Fi",
                              "-setsocksfirewallproxystate\tWi-Fi"}));
        QCOMPARE(Preferences::getData<QString>(SingBoxRunner::kPointedServiceKey, {}), QString());
    }
};

QTEST_GUILESS_MAIN(RealCoreTest)
#include "test_real_core.moc"
