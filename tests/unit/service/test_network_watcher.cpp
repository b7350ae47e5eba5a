// Network watching, and the overlay start-up sets up.
#include "TestSupport.h"
#include "connection/NetworkWatcher.h"
#include "presentation/LoadingOverlay.h"
#include "presentation/RequestPipeline.h"
#include "utils/ServiceRegistry.h"

#include <QElapsedTimer>

using namespace testsupport;

class NetworkWatcherTest : public QObject {
    Q_OBJECT

private slots:
    void init() { RecordingRunner::install(); }

    void overlayIsSetUp() {
        configureOverlay();
        QCOMPARE(LoadingOverlay::instance().settings().displayMs, 2000);
        QCOMPARE(LoadingOverlay::instance().settings().indicatorSize, 45);
    }

    // One change is one reaction: one detection, one device login, one sign-in announcement after the
    // delay however many kinds it reports ("none" fires none), and a connected proxy follows
    // the network. The delay is shortened here; the timer is a coarse one, which may fire up to
    // 5 % early.
    void connectivityChangesRestartWorkAndAnnounceLogin_data() {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("events");
        QTest::newRow("wifi+vpn") << QStringList{"wifi", "vpn"} << 1;
        QTest::newRow("ethernet") << QStringList{"ethernet"} << 1;
        QTest::newRow("none") << QStringList{"none"} << 0;
    }

    void connectivityChangesRestartWorkAndAnnounceLogin() {
        QFETCH(QStringList, kinds);
        QFETCH(int, events);
        CleanProfile profile;
        setConnected(true);
        int detections = 0, logins = 0;
        QList<qint64> firedAt;
        QElapsedTimer t;
        NetworkWatcher::setNetworkHooks({[&] { ++detections; }, [&] { ++logins; },
                                         [&] { firedAt << t.elapsed(); },
                                         [] { recordedConnection().networkChanged(); }});
        NetworkWatcher service;
        constexpr int delayMs = 200;
        service.setNetEventDelay(delayMs);

        t.start();
        service.onConnectivityChanged(kinds);
        QCOMPARE(detections, 1);
        QCOMPARE(logins, 1);
        QVERIFY(spinUntil([] { return runnerLog().calls.count("followNetworkChange") == 1; }));
        QVERIFY(spinUntil([&] { return firedAt.size() == events; }));
        spin(2 * delayMs); // nothing more comes
        QCOMPARE(firedAt.size(), events);
        for (qint64 at : firedAt)
            QVERIFY2(at >= delayMs * 95 / 100, qPrintable(QString::number(at)));
        QCOMPARE(NetworkWatcher::kNetEventDelayMs, 2000);
        NetworkWatcher::setNetworkHooks({});
    }
};

QTEST_GUILESS_MAIN(NetworkWatcherTest)
#include "test_network_watcher.moc"
