// The whole client as a user meets it, driven through `orvane ctl`: the real reference backend,
// the real core, the stand-in macOS tools. Every way the connection can end leaves the system
// proxy turned off on the very service it was set on, and no core of ours behind.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <future>
#include <sys/types.h>

using namespace testsupport;

namespace {

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every running process whose executable is our core.
QList<qint64> ourCores() {
    QList<qint64> pids;
    const QString core = QFileInfo(programPath("libcore")).canonicalFilePath();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo("/proc/" + entry + "/exe").canonicalFilePath() == core)
            pids << pid;
    }
    return pids;
}

// One installation of the client: its own preferences, data, socket and stand-in tools.
class Client {
public:
    explicit Client(const QString& apiBase) {
        QDir(m_home.path()).mkpath("runtime");
        QDir(m_home.path()).mkpath("macos");
        QFile::setPermissions(m_home.path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("XDG_CONFIG_HOME", m_home.path() + "/config");
        m_env.insert("XDG_DATA_HOME", m_home.path() + "/data");
        m_env.insert("XDG_CACHE_HOME", m_home.path() + "/cache");
        m_env.insert("XDG_RUNTIME_DIR", m_home.path() + "/runtime");
        m_env.insert("ORVANE_LOG", "debug");
        m_env.insert("ORVANE_API_BASE", apiBase + "/api");
        m_env.insert("ORVANE_HOST_FILE_URL", apiBase + "/host_bl.txt");
        m_env.insert("ORVANE_TRACE_URL", apiBase + "/cdn-cgi/trace");
        m_env.insert("ORVANE_FAKE_MACOS_DIR", tools());
        m_env.insert("ORVANE_NETWORKSETUP_PATH", fixturesPath("fake-macos/networksetup"));
        m_env.insert("PATH", fixturesPath("fake-macos") + ":" + m_env.value("PATH"));
        m_app.setProcessEnvironment(m_env);
        m_app.setProcessChannelMode(QProcess::MergedChannels);
        m_app.setStandardOutputFile(m_home.path() + "/client.log");
    }
    ~Client() {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(5000);
        }
        for (qint64 pid : ourCores())
            ::kill(pid_t(pid), SIGKILL);
    }

    // Launched, answering, and signed in: the device signs itself in while start-up goes on,
    // and may still be at it when the terminal is first answered.
    bool start() {
        m_app.start(programPath("orvane"), {});
        return m_app.waitForStarted() && spinUntil([this] { return ctl({"status"}).first == 0; }) &&
               spinUntil([this] { return ctl({"account"}).second.contains("member: yes"); });
    }
    QProcess& process() { return m_app; }
    QString tools() const { return m_home.path() + "/macos"; }
    QString log() const { return fileText(m_home.path() + "/client.log"); }

    // `orvane ctl …` as a terminal runs it: exit code and what it printed.
    QPair<int, QString> ctl(const QStringList& args) const {
        QProcess terminal;
        terminal.setProcessEnvironment(m_env);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        terminal.start(programPath("orvane"), QStringList{"ctl"} + args);
        if (!terminal.waitForFinished(90000))
            terminal.kill();
        return {terminal.exitCode(), QString::fromUtf8(terminal.readAll())};
    }
    QString status() const { return ctl({"status"}).second.section('\n', 0, 0); }

    // The recorded proxy changes, "option service state-or-host".
    QStringList proxyChanges() const {
        QStringList out;
        for (const QString& line : fileText(tools() + "/calls.log").split('\n'))
            if (line.startsWith("networksetup") && line.section('\t', 1, 1).startsWith("-set"))
                out << line.section('\t', 1, 3);
        return out;
    }
    // The proxy was last turned off, all three of them, on Wi-Fi.
    bool proxyOff() const {
        return proxyChanges().mid(proxyChanges().size() - 3) ==
               QStringList{"-setsocksfirewallproxystate\tWi-Fi\toff", "-setwebproxystate\tWi-Fi\toff",
                           "-setsecurewebproxystate\tWi-Fi\toff"};
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QProcess m_app;
};

} // namespace

class ClientConnectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Backend> m_backend;

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(programPath("libcore")));
        QVERIFY(ourCores().isEmpty());
        // new device accounts are members, so connecting works at once
        m_backend = std::make_unique<Backend>(QStringList{"--trial-minutes", "60"});
        QVERIFY2(m_backend->started(), qPrintable(m_backend->log()));
    }
    void cleanup() { QVERIFY(ourCores().isEmpty()); }
    void cleanupTestCase() { m_backend.reset(); }

    // A core that exits under us (TERM makes it exit with code 0) is a lost connection.
    void coreEndedFromOutside() {
        Client client(m_backend->base());
        QVERIFY(client.start());
        const auto [code, said] = client.ctl({"connect"});
        QVERIFY2(code == 0 && said.contains("status: Started"), qPrintable(said + client.log()));
        QCOMPARE(ourCores().size(), 1);

        ::kill(pid_t(ourCores().first()), SIGTERM);
        QVERIFY2(spinUntil([&] { return client.status() == "status: Stopped"; }), qPrintable(client.log()));
        QVERIFY(client.proxyOff());
        QVERIFY(spinUntil([] { return ourCores().isEmpty(); }));
    }

    // Quitting by a signal while connected stops the core and clears the proxy first.
    void clientEndedBySignal_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("INT") << int(SIGINT);
        QTest::newRow("HUP") << int(SIGHUP);
    }
    void clientEndedBySignal() {
        QFETCH(int, signal);
        Client client(m_backend->base());
        QVERIFY(client.start());
        QVERIFY(client.ctl({"connect"}).second.contains("status: Started"));
        ::kill(pid_t(client.process().processId()), signal);
        QVERIFY(client.process().waitForFinished(15000));
        QCOMPARE(client.process().exitCode(), 0);
        QVERIFY2(client.proxyOff(), qPrintable(client.proxyChanges().join('\n')));
        QVERIFY(ourCores().isEmpty());
    }

    // Two connects at once: one core, and the second is told the first is under way.
    void twoConnectsAtOnce() {
        Client client(m_backend->base());
        QVERIFY(client.start());
        QPair<int, QString> first, second;
        auto one = std::async(std::launch::async, [&] { first = client.ctl({"connect"}); });
        auto two = std::async(std::launch::async, [&] { second = client.ctl({"connect"}); });
        one.wait();
        two.wait();
        const QList<int> codes{first.first, second.first};
        QVERIFY2(codes.contains(0) && codes.contains(4), qPrintable(first.second + "\n--\n" + second.second));
        QVERIFY((first.first == 4 ? first : second).second.contains("busy"));
        QCOMPARE(ourCores().size(), 1);
        QCOMPARE(client.status(), QStringLiteral("status: Started"));
        QVERIFY(client.ctl({"disconnect"}).second.contains("status: Stopped"));
        QVERIFY(client.proxyOff());
    }

    // The user declines the administrator's approval: "Stopped", told why, nothing left set.
    void approvalDeclined() {
        Client client(m_backend->base());
        QFile(client.tools() + "/deny").open(QIODevice::WriteOnly);
        QFile(client.tools() + "/decline").open(QIODevice::WriteOnly);
        QVERIFY(client.start());
        const auto [code, said] = client.ctl({"connect"});
        QCOMPARE(code, 1);
        QVERIFY2(said.contains("Allow VPN permission in Settings.") && said.contains("status: Stopped"),
                 qPrintable(said));
        QVERIFY(spinUntil([] { return ourCores().isEmpty(); }));
        // every change went to the refusing direct path or to the declined prompt: none was made
        QVERIFY(!client.proxyChanges().isEmpty());
        QVERIFY(!fileText(client.tools() + "/calls.log").contains("networksetup[admin]"));
    }
};

QTEST_GUILESS_MAIN(ClientConnectionTest)
#include "test_client_connection.moc"
