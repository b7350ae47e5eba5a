// The service registry.
#include "TestSupport.h"
#include "utils/ServiceRegistry.h"

#include <QCoro/QCoroTimer>
#include <QProcess>

using namespace testsupport;

namespace {

// Exercises a registry that keeps one service per type, through small structs that count or record
// what happens to them. The registry is static and shared by all tests, so it is cleared before
// and after each one. The binary has two roles: it normally runs the tests, and with a special
// argument it is the child process that makes a failing lookup.
struct Counter {
    static inline int built = 0;
    static inline int inits = 0;
    Counter() { ++built; }
    // The registry calls this hook itself. Plain and Other have no such method and register all
    // the same, so the hook is optional.
    void onInit() { ++inits; }
};

struct Plain {
    int value = 5;
};

struct Other {};

// Looks up an older service and a shared one while it goes.
struct Leaving {
    // -1 means that the destructor has not run yet.
    static inline int olderSeen = -1;
    ~Leaving() {
        olderSeen = Services::find<Plain>().value;
        // Other is not registered at this point, so this builds it in the middle of clear().
        Services::shared<Other>();
    }
};

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        Services::clear();
        Counter::built = Counter::inits = 0;
    }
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
        // A lazy entry counts as registered although nothing has been built.
        QVERIFY(Services::isRegistered<Counter>());
        QCOMPARE(Counter::built, 0);
        Counter* first = &Services::find<Counter>();
        Counter* second = &Services::find<Counter>();
        QCOMPARE(first, second);
        QCOMPARE(Counter::built, 1);
        QCOMPARE(Counter::inits, 1);
    }

    void asyncBuilderRegistersWhenDone() {
        // The lambda captures nothing, so its coroutine can resume after the sleep without needing
        // the lambda object.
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

    // Clearing goes newest first, one at a time: a destructor still finds what is older, and a
    // shared service it builds again is cleared too.
    void clearUndoesCreationInOrder() {
        // Plain goes in first and is therefore the older one; 7 instead of the default 5 shows
        // that the destructor saw this very object.
        Services::put(std::make_unique<Plain>()).value = 7;
        Services::put(std::make_unique<Leaving>());
        Services::clear();
        QCOMPARE(Leaving::olderSeen, 7);
        QVERIFY(!Services::isRegistered<Plain>());
        QVERIFY(!Services::isRegistered<Other>());
        Other* rebuilt = &Services::shared<Other>();
        QCOMPARE(&Services::find<Other>(), rebuilt);
    }

    void typesAreKeptApart() {
        Services::put(std::make_unique<Plain>());
        QVERIFY(Services::isRegistered<Plain>());
        QVERIFY(!Services::isRegistered<Other>());
    }

    // A lookup of a type nobody registered is a programming error and stops the program.
    void unregisteredLookupAborts() {
        // The abort would take the whole test run down, so it happens in a child.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--lookup-unregistered"});
        QVERIFY(child.waitForFinished(10000));
        // A crash or a nonzero code passes; a lookup that returned would reach "return 0" in main
        // and fail here.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY(child.readAllStandardError().contains("not registered"));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // This comes before qExec, because Qt Test rejects options it does not know.
    if (argc > 1 && QByteArray(argv[1]) == "--lookup-unregistered") {
        Services::find<Other>();
        return 0;
    }
    RegistryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_registry.moc"
