// Connection state service: initial state, the runner it creates, network watching.
#include "TestSupport.h"

#include "model/Events.h"
#include "service/GlobalService.h"

#include <QElapsedTimer>

using namespace testsupport;

namespace {

// Checks a connection service without a real core: InertRunner does nothing and counts its
// constructions and init() calls. The factory is set once, before the first test, so the runner
// that init() creates is an inert one. The second test skips init() and hands connectivity kinds
// straight to the service, counting the hook calls and timing the login events. The counters are
// static and are not reset between tests.
class InertRunner : public CoreService {
public:
    static inline int created = 0;
    static inline int inits = 0;
    InertRunner() { ++created; }
    QCoro::Task<> init() override { ++inits; co_return; }
    QCoro::Task<bool> start() override { co_return false; }
    QCoro::Task<> stop() override { co_return; }
    QCoro::Task<> setSystemProxy() override { co_return; }
    QCoro::Task<> clearSystemProxy() override { co_return; }
    QCoro::Task<bool> selectOutbound(QString, QString) override { co_return false; }
};

} // namespace

class GlobalServiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        CoreService::setFactory([] { return std::make_unique<InertRunner>(); });
    }

    void startsStoppedWithRunnerAndOverlay() {
        CleanProfile profile;
        GlobalService service;
        QCOMPARE(service.connectionStatus(), ConnectionStatus::Stopped);
        QVERIFY(!service.isConnected());
        QVERIFY(service.delayMap().isEmpty());
        // Construction alone makes no runner; coreService stays null until init().
        QVERIFY(!service.coreService);

        QCOMPARE(QCoro::waitFor(service.init()), &service);
        QVERIFY(service.coreService);
        // The exact count holds because no earlier test calls init() on a runner.
        QCOMPARE(InertRunner::inits, 1);
        QCOMPARE(LoadingOverlay::instance().settings().displayMs, 2000);
        QCOMPARE(LoadingOverlay::instance().settings().indicatorSize, 45);
        QVERIFY(LoadingOverlay::instance().settings().passesInput);
        QVERIFY(!LoadingOverlay::instance().settings().dismissOnTap);
    }

    // Two kinds at once fire two LoginEvents after the delay; "none" fires none but still
    // restarts detection and the device login. The delay is shortened here; the timer is a
    // coarse one, which may fire up to 5 % early.
    void connectivityChangesRestartWorkAndAnnounceLogin_data() {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("events");
        QTest::newRow("wifi+vpn") << QStringList{"wifi", "vpn"} << 2;
        QTest::newRow("ethernet") << QStringList{"ethernet"} << 1;
        QTest::newRow("none") << QStringList{"none"} << 0;
    }

    void connectivityChangesRestartWorkAndAnnounceLogin() {
        QFETCH(QStringList, kinds);
        QFETCH(int, events);
        CleanProfile profile;
        int detections = 0, logins = 0;
        GlobalService::setNetworkHooks({[&] { ++detections; }, [&] { ++logins; }});
        GlobalService service;
        constexpr int delayMs = 200;
        service.setNetEventDelay(delayMs);
        QList<qint64> firedAt;
        QElapsedTimer t;
        service.eventBus.on<LoginEvent>([&](const LoginEvent&) { firedAt << t.elapsed(); });

        // The clock starts before the call, so a measured time cannot come out shorter than the
        // real delay.
        t.start();
        service.onConnectivityChanged(kinds);
        // Detection and device login have run by the time the call returns; only the events wait
        // for the timer.
        QCOMPARE(detections, 1);
        QCOMPARE(logins, 1);
        // With "none" the expected size is 0 and this passes at once, so the extra spin below is
        // what shows that no event comes.
        QVERIFY(spinUntil([&] { return firedAt.size() == events; }));
        spin(2 * delayMs); // nothing more comes
        QCOMPARE(firedAt.size(), events);
        // With a 200 ms delay the floor is 200 * 95 / 100 = 190 ms.
        for (qint64 at : firedAt)
            QVERIFY2(at >= delayMs * 95 / 100, qPrintable(QString::number(at)));
        QCOMPARE(GlobalService::kNetEventDelayMs, 2000);
        // The hooks are static and refer to this function's counters, so they are emptied here.
        GlobalService::setNetworkHooks({});
    }
};

QTEST_GUILESS_MAIN(GlobalServiceTest)
#include "test_global_service.moc"
