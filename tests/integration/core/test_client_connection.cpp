// The whole client as a user meets it, driven through `orvane ctl`: the real reference backend,
// the real core, the stand-in macOS tools. Every way the connection can end leaves the system
// proxy turned off on the very service it was set on, and no core of ours behind.
#include "ClientInstall.h"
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
