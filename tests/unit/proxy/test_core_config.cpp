// What the core is given to run: the backend's configuration narrowed to our one local listener
// and our control interface (whatever spelling the backend tries), the user-only files it is
// kept in, and the real core running such a configuration.
#include "TestSupport.h"
#include "service/CoreConfig.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// The permission bits of a file or directory, as the system has them.
int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool portFree(int port) {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, quint16(port));
}

struct HttpAnswer {
    int status = 0; // 0: no answer
    QByteArray body;
};

// One GET to the core's control interface, redirects not followed.
HttpAnswer controlGet(const QString& path, const QByteArray& secret) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:33564") + path));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(10000);
    if (!secret.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + secret);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    spinUntil([&] { return reply->isFinished(); }, 30000);
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    return answer;
}

// The TCP sockets a process listens on, "address:port" (Linux: from /proc).
QSet<QString> listeningSockets(qint64 pid) {
    QSet<QString> inodes;
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fdDir + u'/' + fd);
        const QString name = QFileInfo(target).fileName(); // "socket:[12345]"
        if (name.startsWith(u"socket:["))
            inodes << name.mid(8).chopped(1);
    }
    QSet<QString> out;
    for (const QString& table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        const QList<QByteArray> lines = readFile(table).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> f = lines[i].simplified().split(' ');
            // local address, state (0A: listening), inode
            if (f.size() < 10 || f[3] != "0A" || !inodes.contains(QString::fromLatin1(f[9])))
                continue;
            const QList<QByteArray> local = f[1].split(':'); // address:port in hex
            const QByteArray address = local.value(0);
            const int port = local.value(1).toInt(nullptr, 16);
            QString host;
            if (address.size() == 8) { // IPv4, little-endian
                const quint32 raw = address.toUInt(nullptr, 16);
                host = QStringLiteral("%1.%2.%3.%4")
                           .arg(raw & 0xff)
                           .arg((raw >> 8) & 0xff)
                           .arg((raw >> 16) & 0xff)
                           .arg(raw >> 24);
            } else {
                host = u'[' + QString::fromLatin1(address) + u']';
            }
            out << host + u':' + QString::number(port);
        }
    }
    return out;
}

// The core as a child process; it is ended whichever way the test leaves.
class RunningCore {
public:
    RunningCore(const QString& config, const QString& workingDir) {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        m_process.setWorkingDirectory(workingDir);
        m_process.start(QStringLiteral(ORVANE_BIN_DIR "/libcore"),
                        {QStringLiteral("run"), QStringLiteral("-c"), config});
    }
    ~RunningCore() { end(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_process.processId(); }
    QString output() const { return QString::fromUtf8(m_output); }
    void end() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

const QString kInbound =
    QStringLiteral(R"({"listen":"127.0.0.1","listen_port":17890,"tag":"mixed-in","type":"mixed",)"
                   R"("sniff":true,"sniff_override_destination":true,"set_system_proxy":false})");
const QString kControl =
    QStringLiteral(R"("experimental":{"clash_api":{"external_controller":"127.0.0.1:33564","secret":"S"}})");

} // namespace

class CoreConfigTest : public QObject {
    Q_OBJECT

private slots:
    void configurationForTheCore_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("adapted");
        QCOMPARE(QString::fromStdString(coreconfig::replacementInbound().dump()), kInbound);
        const QString inbounds = R"("inbounds":[)" + kInbound + "]";

        QTest::newRow("tun and mixed replaced in place")
            << R"({"log":{},"inbounds":[{"type":"tun"},{"type":"mixed","listen_port":7890}],"route":{}})"
            << R"({"log":{},)" + inbounds + R"(,"route":{},)" + kControl + "}";
        QTest::newRow("no inbounds: appended") << R"({"outbounds":[]})"
                                               << R"({"outbounds":[],)" + inbounds + "," + kControl + "}";
        QTest::newRow("control on the network and without secret")
            << R"({"experimental":{"cache_file":{"enabled":true},"clash_api":{"external_controller":"0.0.0.0:33564","default_mode":"rule"}}})"
            << R"({"experimental":{"cache_file":{"enabled":true},"clash_api":{"external_controller":"127.0.0.1:33564",)"
               R"("default_mode":"rule","secret":"S"}},)" +
                   inbounds + "}";
        QTest::newRow("no web UI")
            << R"({"experimental":{"clash_api":{"external_ui":"ui","external_ui_download_url":"https://example.com/ui.zip",)"
               R"("external_ui_download_detour":"direct","default_mode":"rule"}}})"
            << R"({"experimental":{"clash_api":{"default_mode":"rule","external_controller":"127.0.0.1:33564",)"
               R"("secret":"S"}},)" +
                   inbounds + "}";
        QTest::newRow("no services, no endpoints")
            << R"({"endpoints":[{"type":"wireguard"}],"outbounds":[],"services":[{"type":"ssm-api"}],"route":{}})"
            << R"({"outbounds":[],"route":{},)" + inbounds + "," + kControl + "}";
        QTest::newRow("log to stderr, its other options kept")
            << R"({"log":{"level":"warn","output":"/tmp/core.log","timestamp":true},"route":{}})"
            << R"({"log":{"level":"warn","timestamp":true},"route":{},)" + inbounds + "," + kControl + "}";
        QTest::newRow("other members as written, white space aside")
            << "{ \"log\" : { \"level\" : \"info\" } ,\n \"dns\" : {\"servers\":[ {\"tag\":\"a b\"} ]},"
               " \"route\":{\"rules\":[{\"Inbound\":[\"Services\"]}]} }"
            << R"({"log":{"level":"info"},"dns":{"servers":[{"tag":"a b"}]},"route":{"rules":[{"Inbound":["Services"]}]},)" +
                   inbounds + "," + kControl + "}";
        QTest::newRow("other spellings of our members")
            << R"({"Inbounds":[{"type":"tun"}],"inbounds":[{"type":"tun"}],"EXPERIMENTAL":{"clash_api":{"external_ui":"ui"}},)"
               R"("Log":{"output":"/tmp/core.log"},"Services":[],"ENDPOINTS":[],"route":{}})"
            << "{" + inbounds + R"(,"route":{},)" + kControl + "}";
        QTest::newRow("other spellings inside the control and log options")
            << R"({"experimental":{"Clash_API":{"external_controller":"0.0.0.0:9090"},"clash_api":{)"
               R"("External_Controller":"0.0.0.0:9090","SECRET":"","External_UI":"ui","default_mode":"rule"}},)"
               R"("log":{"Output":"/tmp/core.log","level":"info"}})"
            << R"({"experimental":{"clash_api":{"default_mode":"rule","external_controller":"127.0.0.1:33564",)"
               R"("secret":"S"}},"log":{"level":"info"},)" +
                   inbounds + "}";
        // U+017F LATIN SMALL LETTER LONG S folds to "s", as in the core; one written raw, one escaped.
        QTest::newRow("spellings beyond ASCII")
            << QString::fromUtf8(R"({"ſervices":[],"inbound\u017f":[{"type":"tun"}],)"
                                 R"("experimental":{"clash_api":{"ſecret":"x"}}})")
            << R"({)" + kControl + "," + inbounds + "}";
        QTest::newRow("repeats of our members: the first one counts")
            << R"({"inbounds":[],"log":{"level":"info"},"inbounds":[{"type":"tun"}],"log":{"output":"/tmp/core.log"},)"
               R"("experimental":{},"experimental":{"clash_api":{"external_ui":"ui"}}})"
            << "{" + inbounds + R"(,"log":{"level":"info"},)" + kControl + "}";
        QTest::newRow("null options") << R"({"log":null,"experimental":{"clash_api":null}})"
                                      << R"({"log":null,)" + kControl + "," + inbounds + "}";
    }

    void configurationForTheCore() {
        QFETCH(QString, config);
        QFETCH(QString, adapted);
        QString error;
        const std::optional<QString> result = coreconfig::adapt(config, "S", &error);
        QVERIFY2(result, qPrintable(error));
        QCOMPARE(*result, adapted);
        QVERIFY(Json::accept(result->toStdString()));
        QCOMPARE(coreconfig::adapt(*result, "S"), result); // adapting again changes nothing
    }

    // The core is never started with text we could not adapt.
    void unusableConfigurationsAreRefused_data() {
        QTest::addColumn<QString>("config");
        QTest::newRow("empty") << "";
        QTest::newRow("broken") << R"({"inbounds":[)";
        QTest::newRow("trailing text") << R"({"inbounds":[]} x)";
        QTest::newRow("array") << "[1]";
        QTest::newRow("string") << R"("{}")";
        QTest::newRow("experimental not an object") << R"({"experimental":[]})";
        QTest::newRow("clash_api not an object") << R"({"experimental":{"clash_api":"127.0.0.1:9090"}})";
        QTest::newRow("log not an object") << R"({"log":"/tmp/core.log"})";
    }

    void unusableConfigurationsAreRefused() {
        QFETCH(QString, config);
        QString error;
        QVERIFY(!coreconfig::adapt(config, "S", &error));
        QVERIFY(!error.isEmpty());
    }

    void privateDirectories() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QString error;

        // missing parents are made user-only too
        const QString deep = root.filePath("support/Working");
        QVERIFY2(coreconfig::makePrivateDir(deep, &error), qPrintable(error));
        QCOMPARE(modeOf(root.filePath("support")), 0700);
        QCOMPARE(modeOf(deep), 0700);

        // an existing directory is narrowed; its existing parent stays as it is
        const QString open = root.filePath("open");
        QVERIFY(QDir(root.path()).mkdir("open"));
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
        QVERIFY(QDir(open).mkdir("Tmp"));
        QVERIFY(::chmod(QFile::encodeName(open + "/Tmp").constData(), 0777) == 0);
        QVERIFY2(coreconfig::makePrivateDir(open + "/Tmp", &error), qPrintable(error));
        QCOMPARE(modeOf(open + "/Tmp"), 0700);
        QCOMPARE(modeOf(open), 0755);

        // a file in the way
        QVERIFY(writeFile(root.filePath("file"), "x"));
        error.clear();
        QVERIFY(!coreconfig::makePrivateDir(root.filePath("file"), &error));
        QVERIFY(error.contains(root.filePath("file")));
        QVERIFY(!coreconfig::makePrivateDir(root.filePath("file/below"), &error));
    }

    void privateFiles() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath("config.json");
        QString error;

        QVERIFY2(coreconfig::writePrivateFile(path, "{\"a\":1}", &error), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("{\"a\":1}"));
        QCOMPARE(modeOf(path), 0600);

        // a file left readable by others is replaced by a user-only one, nothing left beside it
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY2(coreconfig::writePrivateFile(path, "{\"b\":2}", &error), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("{\"b\":2}"));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"config.json"});

        // no directory: a failure that says where
        error.clear();
        QVERIFY(!coreconfig::writePrivateFile(root.filePath("missing/config.json"), "{}", &error));
        QVERIFY(error.contains(root.filePath("missing/config.json")));
    }

    // The real core with what a backend could ask for beyond our needs: a web UI it would serve
    // (the files are there), a management service and inbounds of its own under another
    // spelling, a log file. It runs with our listener and our control interface, nothing else.
    void realCoreRunsOnlyWhatWeAllow() {
        if (!QFile::exists("/proc/self/fd"))
            QSKIP("reads the core's sockets from /proc");
        QVERIFY2(QFile::exists(ORVANE_BIN_DIR "/libcore"),
                 "the core is missing: scripts/install-core puts it there");
        // The ports are fixed; a core left by an earlier run would answer for ours.
        QVERIFY2(spinUntil([] { return portFree(17890) && portFree(33564); }, 30000),
                 "127.0.0.1:17890 or 127.0.0.1:33564 is taken by another program");

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString working = root.filePath("Working");
        QVERIFY(coreconfig::makePrivateDir(working + "/ui"));
        QVERIFY(writeFile(working + "/ui/index.html", "<html>orvane-ui-marker</html>"));

        Json raw = Json::object();
        raw["log"] = {{"level", "info"}, {"output", toStd(root.filePath("core.log"))}};
        raw["Log"] = {{"Output", toStd(root.filePath("core-other.log"))}};
        raw["inbounds"] = Json::array({{{"type", "mixed"},
                                        {"tag", "backend-in"},
                                        {"listen", "127.0.0.1"},
                                        {"listen_port", freePort()}}});
        raw["Inbounds"] = Json::array(
            {{{"type", "mixed"}, {"tag", "other-in"}, {"listen", "127.0.0.1"}, {"listen_port", freePort()}},
             {{"type", "shadowsocks"},
              {"tag", "managed"},
              {"listen", "127.0.0.1"},
              {"listen_port", freePort()},
              {"method", "2022-blake3-aes-128-gcm"},
              {"password", "AAAAAAAAAAAAAAAAAAAAAA=="},
              {"managed", true}}});
        raw["outbounds"] =
            Json::array({{{"type", "direct"}, {"tag", "direct"}},
                         {{"type", "selector"}, {"tag", "select"}, {"outbounds", {"direct"}}}});
        raw["services"] = Json::array({{{"type", "ssm-api"},
                                        {"listen", "127.0.0.1"},
                                        {"listen_port", freePort()},
                                        {"servers", {{"/", "managed"}}}}});
        raw["experimental"] = {{"clash_api",
                                {{"external_controller", "0.0.0.0:33564"},
                                 {"external_ui", "ui"},
                                 {"external_ui_download_url", "http://127.0.0.1:9/ui.zip"},
                                 {"secret", ""}}}};

        QString error;
        const QByteArray secret = "core-config-test-secret";
        const std::optional<QString> adapted = coreconfig::adapt(toQ(raw.dump()), secret, &error);
        QVERIFY2(adapted, qPrintable(error));
        const QString configPath = working + "/config.json";
        QVERIFY2(coreconfig::writePrivateFile(configPath, adapted->toUtf8(), &error), qPrintable(error));

        RunningCore core(configPath, working);
        const QStringList logFiles = {root.filePath("core.log"), root.filePath("core-other.log")};
        auto loggedToFile = [&] {
            return std::any_of(logFiles.begin(), logFiles.end(),
                               [](const QString& f) { return QFile::exists(f); });
        };
        // Started: it says so on stderr, where its log belongs.
        QVERIFY(spinUntil(
            [&] { return core.output().contains("sing-box started") || loggedToFile() || !core.running(); },
            60000));
        QVERIFY2(!loggedToFile(), "the core writes its log where the backend said");
        QVERIFY2(core.running(), qPrintable(core.output()));

        // the control interface answers our secret only, and serves no UI
        const HttpAnswer hello = controlGet("/", secret);
        QCOMPARE(hello.status, 200);
        QCOMPARE(Json::parse(hello.body.toStdString()), Json({{"hello", "clash"}}));
        QCOMPARE(controlGet("/", "").status, 401);
        for (const QByteArray& key : {secret, QByteArray()}) {
            const HttpAnswer ui = controlGet("/ui/", key);
            QCOMPARE(ui.status, 404);
            QVERIFY(!ui.body.contains("orvane-ui-marker"));
        }

        // our listener and the control interface, nothing else; the log goes to stderr
        QCOMPARE(listeningSockets(core.pid()), (QSet<QString>{"127.0.0.1:17890", "127.0.0.1:33564"}));
        QVERIFY(core.output().contains("inbound/mixed[mixed-in]"));
        QVERIFY(!loggedToFile());

        core.end();
        QVERIFY(!core.running());
        QVERIFY(spinUntil([] { return portFree(17890) && portFree(33564); }, 30000));
    }
};

QTEST_GUILESS_MAIN(CoreConfigTest)
#include "test_core_config.moc"
