// Service registry, observable values and the event bus.
#include "TestSupport.h"

#include "model/Events.h"
#include "service/EventBus.h"
#include "service/Observable.h"
#include "service/ServiceRegistry.h"

#include <QCoro/QCoroTimer>
#include <QProcess>

using namespace testsupport;

namespace {

struct Counter {
    static inline int built = 0;
    static inline int inits = 0;
    Counter() { ++built; }
    void onInit() { ++inits; }
};

struct Plain {
    int value = 5;
};

struct Other {};

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Services::clear(); Counter::built = Counter::inits = 0; }
    void cleanup() { Services::clear(); }

    void eagerRegistrationRunsHookOnce() {
        Counter& c = Services::put(std::make_unique<Counter>());
        QCOMPARE(Counter::inits, 1);
        QCOMPARE(&Services::find<Counter>(), &c);
        Services::find<Counter>();
        QCOMPARE(Counter::inits, 1);
        QCOMPARE(Counter::built, 1);
    }

    void lazyRegistrationBuildsAtFirstLookup() {
        Services::lazyPut<Counter>([] { return std::make_unique<Counter>(); });
        QVERIFY(Services::isRegistered<Counter>());
        QCOMPARE(Counter::built, 0);
        Counter* first = &Services::find<Counter>();
        Counter* second = &Services::find<Counter>();
        QCOMPARE(first, second);
        QCOMPARE(Counter::built, 1);
        QCOMPARE(Counter::inits, 1);
    }

    void asyncBuilderRegistersWhenDone() {
        auto task = Services::putAsync<Plain>([]() -> QCoro::Task<std::unique_ptr<Plain>> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(30));
            auto p = std::make_unique<Plain>();
            p->value = 9;
            co_return p;
        });
        QVERIFY(!Services::isRegistered<Plain>());
        Plain* p = QCoro::waitFor(task);
        QVERIFY(Services::isRegistered<Plain>());
        QCOMPARE(&Services::find<Plain>(), p);
        QCOMPARE(p->value, 9);
    }

    void typesAreKeptApart() {
        Services::put(std::make_unique<Plain>());
        QVERIFY(Services::isRegistered<Plain>());
        QVERIFY(!Services::isRegistered<Other>());
    }

    // A lookup of a type nobody registered is a programming error and stops the program.
    void unregisteredLookupAborts() {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--lookup-unregistered"});
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY(child.readAllStandardError().contains("not registered"));
    }

    void observableNotifiesOnChangeOrWhenForced() {
        Observable<QString> status(QStringLiteral("Stopped"));
        QStringList seen;
        status.listen([&](const QString& v) { seen << v; });
        status.set("Stopped");
        QVERIFY(seen.isEmpty());
        status.set("Started");
        status.trigger("Started");
        status.refresh();
        QCOMPARE(seen, (QStringList{"Started", "Started", "Started"}));
    }

    void observableListenerEndsWithItsContext() {
        Observable<int> value(0);
        int calls = 0;
        auto* context = new QObject;
        value.listen([&](int) { ++calls; }, context);
        value.set(1);
        delete context;
        value.set(2);
        QCOMPARE(calls, 1);
    }

    void eventBusDeliversLaterAndByType() {
        EventBus bus;
        QStringList got;
        bus.on<PayEvent>([&](const PayEvent& e) { got << "pay:" + e.info; });
        bus.on<LoginEvent>([&](const LoginEvent&) { got << "login"; });
        bus.fire(PayEvent{"hasFreeTime"});
        bus.fire(LoginEvent{});
        QVERIFY(got.isEmpty()); // nothing synchronously
        QVERIFY(spinUntil([&] { return got.size() == 2; }));
        QCOMPARE(got, (QStringList{"pay:hasFreeTime", "login"}));
        bus.fire(UpdateDelayEvent{}); // nobody listens: nothing happens
        spin(20);
        QCOMPARE(got.size(), 2);
    }

    void eventBusSubscriptionsEnd() {
        EventBus bus;
        int calls = 0;
        auto sub = bus.on<LoginEvent>([&](const LoginEvent&) { ++calls; });
        auto* screen = new QObject;
        bus.on<LoginEvent>([&](const LoginEvent&) { calls += 10; }, screen);
        bus.fire(LoginEvent{});
        sub.cancel();
        delete screen; // gone before delivery: ignores the event
        spin(30);
        QCOMPARE(calls, 0);
        // events fired before subscribing are not replayed
        bus.on<LoginEvent>([&](const LoginEvent&) { calls += 100; });
        spin(30);
        QCOMPARE(calls, 0);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--lookup-unregistered") {
        Services::find<Other>();
        return 0;
    }
    RegistryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_registry.moc"
