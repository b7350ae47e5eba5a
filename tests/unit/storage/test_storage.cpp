// Preference store, typed accessors, device identifier and the credential store.
// The credential store is the real one: the test command runs us inside a private session
// bus with an unlocked keyring.
#include "TestSupport.h"
#include "storage/CredentialStore.h"
#include "storage/DeviceId.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <sys/stat.h>

using namespace testsupport;

namespace {

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The permission bits, as `ls -l` shows them; -1 when there is nothing.
int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// In probe mode the binary prints how a fresh process reads the preferences back.
int probe() {
    QCoro::waitFor(Preferences::getInstance());
    QTextStream out(stdout);
    out << "bool=" << (Preferences::getData<bool>(PrefKeys::welcomeDialogShown, false) ? "true" : "false")
        << "\n";
    out << "optbool="
        << (Preferences::getData<std::optional<bool>>(PrefKeys::hasRated, std::nullopt).value_or(true)
                ? "true"
                : "false")
        << "\n";
    out << "int=" << Preferences::getData<int>(PrefKeys::userConsentAccepted, 0) << "\n";
    out << "first=" << (StoredChoices::loadIsFirstSelectedRegion() ? "true" : "false") << "\n";
    out << "region=" << StoredChoices::loadSelectedRegion() << "\n";
    out << "proxy=" << StoredChoices::getCurrentProxyShowName() << "\n";
    return 0;
}

// In this mode no credential store is reachable: the token must stay in memory only.
int probeWithoutKeyring() {
    LogCapture log;
    LoginInfo login;
    login.account = "offline-device";
    login.token = "tok-memory-only-777777";
    const bool stored = QCoro::waitFor(StoredChoices::cacheLoginInfo(login));
    const LoginInfo back = QCoro::waitFor(StoredChoices::getLoginInfo());
    QCoro::waitFor(CredentialStore::writeToken("tok-memory-only-888888"));
    QTextStream out(stdout);
    out << "stored=" << stored << "\n";
    out << "memory=" << CredentialStore::inMemoryOnly() << "\n";
    out << "readback=" << (back.token == login.token) << "\n";
    out << "warnings=" << log.all().count("credential store unavailable") << "\n";
    out << "leaked=" << log.all().contains("tok-memory-only") << "\n";
    return 0;
}

// A secret service that owns its bus name but never answers: what a desktop shows when the
// keyring waits on an unlock prompt nobody answers. Every call is held until answerLate().
class SilentSecretService : public QDBusVirtualObject {
public:
    SilentSecretService()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "silent-secrets")) {
        m_registered = m_bus.registerVirtualObject("/", this, QDBusConnection::SubPath) &&
                       m_bus.registerService("org.freedesktop.secrets");
    }
    ~SilentSecretService() override {
        m_bus.unregisterService("org.freedesktop.secrets");
        m_bus.unregisterObject("/", QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus("silent-secrets");
    }
    bool registered() const { return m_registered; }
    QString error() const { return m_bus.lastError().message(); }
    int heldCalls() const { return int(m_held.size()); }

    // From now on every call, the held ones first, gets an error: long after the caller
    // stopped waiting.
    void answerLate() {
        m_answering = true;
        for (const QDBusMessage& call : std::exchange(m_held, {}))
            refuse(call);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (m_answering)
            refuse(message);
        else
            m_held << message; // handled, and no reply
        return true;
    }

private:
    void refuse(const QDBusMessage& call) {
        m_bus.send(call.createErrorReply(QDBusError::Failed, "answered too late"));
    }

    QDBusConnection m_bus;
    bool m_registered = false;
    bool m_answering = false;
    QList<QDBusMessage> m_held;
};

// Runs in a private session bus where SilentSecretService owns the secret service's name.
class SilentCredentialStoreTest : public QObject {
    Q_OBJECT

private slots:
    void everyCallGivesUpAndTheTokenLivesInMemory_data() {
        QTest::addColumn<QString>("firstCall");
        QTest::addColumn<QString>("lateAnswer");
        QTest::newRow("read first") << "read"
                                    << "answered late (reading";
        QTest::newRow("write first") << "write"
                                     << "answered late (storing";
        QTest::newRow("delete first") << "delete"
                                      << "answered late (deleting";
    }

    void everyCallGivesUpAndTheTokenLivesInMemory() {
        QFETCH(QString, firstCall);
        QFETCH(QString, lateAnswer);
        CleanProfile profile;
        SilentSecretService store;
        QVERIFY2(store.registered(), qPrintable(store.error()));
        LogCapture log;
        CredentialStore::setAnswerLimitForTests(std::chrono::milliseconds(300));

        // The first call must give up by itself. Left alone, libsecret would wait for the silent
        // store until D-Bus's own 25 s time-out, so anything under 10 s shows our limit at work.
        QElapsedTimer clock;
        auto timed = [&clock](auto task) {
            clock.start();
            auto result = QCoro::waitFor(std::move(task));
            return std::pair{result, clock.elapsed()};
        };
        const qint64 hangBoundMs = 10000;

        if (firstCall == "read") {
            const auto [token, ms] = timed(CredentialStore::readToken());
            QCOMPARE(token, QString());
            QVERIFY2(ms < hangBoundMs, qPrintable(QString::number(ms)));
        } else if (firstCall == "write") {
            const auto [stored, ms] = timed(CredentialStore::writeToken("tok-silent-first-0001"));
            QVERIFY2(!stored, "a token the store never took must not be reported as stored");
            QVERIFY2(ms < hangBoundMs, qPrintable(QString::number(ms)));
            QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QStringLiteral("tok-silent-first-0001"));
        } else {
            const auto [deleted, ms] = timed(CredentialStore::deleteToken());
            QVERIFY(!deleted);
            QVERIFY2(ms < hangBoundMs, qPrintable(QString::number(ms)));
        }
        QVERIFY(CredentialStore::inMemoryOnly());
        const int held = store.heldCalls();
        QVERIFY2(held > 0, "the store was never asked");

        // From here on memory answers every kind of call; the store is not asked again.
        QVERIFY(!QCoro::waitFor(CredentialStore::writeToken("tok-silent-second-0002")));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QStringLiteral("tok-silent-second-0002"));
        QVERIFY(!QCoro::waitFor(CredentialStore::deleteToken()));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QString());

        // A login goes on with the token in memory and says it was not stored.
        LoginInfo login;
        login.account = "silent-device";
        login.token = "tok-silent-login-0003";
        QVERIFY(!QCoro::waitFor(StoredChoices::cacheLoginInfo(login)));
        QCOMPARE(QCoro::waitFor(StoredChoices::getLoginInfo()).token, login.token);
        QCOMPARE(store.heldCalls(), held);

        // The store's late answer reaches the abandoned job, which must still be there to
        // take it, and changes nothing.
        store.answerLate();
        QVERIFY(spinUntil([&log, &lateAnswer] { return log.contains(lateAnswer); }));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), login.token);

        // One warning names the store, once for the whole run; the login adds its own.
        const QStringList warnings = log.lines().filter(" warning [");
        QVERIFY2(warnings.size() == 2, qPrintable(warnings.join('\n')));
        const QStringList unavailable = warnings.filter("credential store unavailable");
        QVERIFY2(unavailable.size() == 1 && unavailable.first().contains("org.freedesktop.secrets") &&
                     unavailable.first().contains(CredentialStore::serviceName()),
                 qPrintable(warnings.join('\n')));
        QCOMPARE(warnings.filter("only in memory").size(), 1);
        QVERIFY2(!log.contains("tok-silent"), qPrintable(log.all()));
    }
};

} // namespace

class StorageTest : public QObject {
    Q_OBJECT

private slots:
    void readsBeforeOpenAnswerDefaults() {
        CleanProfile profile;
        QVERIFY(!Preferences::isOpen());
        QCOMPARE(StoredChoices::getCurrentProxyNodeName(), QStringLiteral("ALL-auto"));
        QCOMPARE(Preferences::getData<int>(PrefKeys::netProtect, 1), 1);
        QCOMPARE(Preferences::getData<std::optional<QString>>(PrefKeys::lan, std::nullopt), std::nullopt);
        // a write opens the store by itself
        QVERIFY(QCoro::waitFor(StoredChoices::setCurrentProxyNodeName("JP-auto")));
        QVERIFY(Preferences::isOpen());
        QCOMPARE(StoredChoices::getCurrentProxyNodeName(), QStringLiteral("JP-auto"));
    }

    void concurrentFirstOpensShareOneStore() {
        CleanProfile profile;
        auto a = Preferences::getInstance();
        auto b = Preferences::getInstance();
        QCOMPARE(QCoro::waitFor(a), QCoro::waitFor(b));
    }

    void onlyTextBooleanAndIntegerAreStored() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::getInstance());
        QVERIFY(QCoro::waitFor(Preferences::setData("t", QStringLiteral("x"))));
        QVERIFY(QCoro::waitFor(Preferences::setData("b", true)));
        QVERIFY(QCoro::waitFor(Preferences::setData("i", 7)));
        QVERIFY(!QCoro::waitFor(Preferences::setData("m", QVariantMap{{"a", 1}})));
        QVERIFY(!QCoro::waitFor(Preferences::setData("d", 1.5)));
        QCOMPARE(Preferences::getDynamic("m", QStringLiteral("none")), QVariant(QStringLiteral("none")));
    }

    // Values reach the file at the event loop's next turn (a durable one before it returns), and
    // a new process reads them back as they were meant.
    void valuesKeepTheirMeaningInANewProcess() {
        CleanProfile profile;
        const auto readInNewProcess = [] {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {"--probe"});
            return child.waitForFinished(10000) ? QString::fromUtf8(child.readAllStandardOutput())
                                                : QString();
        };
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true));
        QCoro::waitFor(Preferences::setData(PrefKeys::hasRated, false));
        QCoro::waitFor(Preferences::setDataDurably(PrefKeys::userConsentAccepted, 1));
        QVERIFY(readInNewProcess().contains("int=1\n"));
        QCoro::waitFor(StoredChoices::saveSelectedRegion("OTHER"));

        QCoreApplication::processEvents(); // the next turn
        const QString out = readInNewProcess();
        QVERIFY2(out.contains("bool=true\n"), qPrintable(out));
        QVERIFY2(out.contains("optbool=false\n"), qPrintable(out));
        QVERIFY2(out.contains("int=1\n"), qPrintable(out));
        QVERIFY2(out.contains("first=false\n"), qPrintable(out));
        QVERIFY2(out.contains("region=OTHER\n"), qPrintable(out));
        QVERIFY2(out.contains("proxy=自动连接,ALL-auto\n"), qPrintable(out));
    }

    void regionChoosesConfigurationKey() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::getInstance());
        QVERIFY(StoredChoices::loadIsFirstSelectedRegion());
        QCOMPARE(StoredChoices::loadSelectedRegion(), QStringLiteral("cn"));
        QCoro::waitFor(StoredChoices::setCurrentConfig(false, "{\"other\":1}"));
        QCoro::waitFor(StoredChoices::setCurrentConfig(true, "{\"cn\":1}"));
        QCOMPARE(Preferences::getData<QString>("current_config-2", {}), QStringLiteral("{\"other\":1}"));
        QCOMPARE(StoredChoices::getCurrentConfig(true), QStringLiteral("{\"cn\":1}"));
        QVERIFY(QCoro::waitFor(StoredChoices::clearCurrentConfig(true)));
        QCOMPARE(StoredChoices::getCurrentConfig(true), QString());
        QCOMPARE(StoredChoices::getCurrentConfig(false), QStringLiteral("{\"other\":1}"));
    }

    void clearCurrentConfigBeforeOpenFails() {
        CleanProfile profile;
        QVERIFY(!QCoro::waitFor(StoredChoices::clearCurrentConfig(false)));
    }

    void deviceIdFromCacheCreatesOneInTheBackground() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::getInstance());
        QCOMPARE(DeviceId::getDeviceIdFromCache(), QString());
        QVERIFY(spinUntil([] { return !Preferences::getData<QString>(PrefKeys::deviceId, {}).isEmpty(); }));
        const QString id = DeviceId::getDeviceIdFromCache();
        static const QRegularExpression uuid4(
            "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
        QVERIFY2(uuid4.match(id).hasMatch(), qPrintable(id));
        QCOMPARE(QCoro::waitFor(DeviceId::getDeviceId()), id);
    }

    void mapReadsDefaultForAbsentOrEmptyAndThrowsOnGarbage() {
        CleanProfile profile;
        const Json fallback = {{"fallback", true}};
        QCOMPARE(QCoro::waitFor(Preferences::getMap(fallback)), fallback);
        QCoro::waitFor(Preferences::setData(PrefKeys::tokenInfo, QString()));
        QCOMPARE(QCoro::waitFor(Preferences::getMap(fallback)), fallback);
        QCoro::waitFor(Preferences::setData(PrefKeys::tokenInfo, QStringLiteral("{not json")));
        QVERIFY(QCoro::waitFor(caught(Preferences::getMap(fallback))).has_value());
    }

    // The token lives in the credential store only; the preference file never sees it.
    void loginRecordKeepsTokenOutOfPreferences() {
        CleanProfile profile;
        LoginInfo login;
        login.id = "42";
        login.account = "device-1";
        login.token = "tok-5f1c0ffee5f1c0ffee";
        login.is_login_uid = true;
        login.uuid = "acc-uuid";
        QVERIFY(QCoro::waitFor(StoredChoices::cacheLoginInfo(login)));
        QVERIFY2(!CredentialStore::inMemoryOnly(), "the test keyring should be reachable");

        const QString prefs = fileText(profile.preferenceFile());
        QVERIFY(prefs.contains("device-1"));
        QVERIFY(!prefs.contains(login.token));
        QCOMPARE(Preferences::getData<QString>(PrefKeys::subUuid, {}), QStringLiteral("acc-uuid"));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), login.token);

        const LoginInfo back = QCoro::waitFor(StoredChoices::getLoginInfo());
        QCOMPARE(back.token, login.token);
        QCOMPARE(back.account, login.account);
        QVERIFY(back.is_login_uid);

        // an empty token removes the item
        login.token.clear();
        QCoro::waitFor(StoredChoices::cacheLoginInfo(login));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QString());
    }

    // The read started at launch hands its answer to the first readToken(); a write made while
    // it is under way is newer, and wins over what the store answers.
    void earlyReadServesTheFirstReadUnlessAWriteCameSince() {
        CleanProfile profile;
        QVERIFY(QCoro::waitFor(CredentialStore::writeToken("tok-early-read-000001")));
        CredentialStore::resetForTests(); // a new run: nothing in memory, the token in the store
        CredentialStore::startReadingToken();
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QStringLiteral("tok-early-read-000001"));

        CredentialStore::resetForTests();
        CredentialStore::startReadingToken();
        QVERIFY(QCoro::waitFor(CredentialStore::writeToken("tok-written-meanwhile-02")));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QStringLiteral("tok-written-meanwhile-02"));
    }

    void tokenLeftInPreferencesMovesToCredentialStore() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(
            PrefKeys::tokenInfo,
            QStringLiteral(R"({"id":"7","account":"a@b.c","token":"legacy-token-123456"})")));
        const LoginInfo login = QCoro::waitFor(StoredChoices::getLoginInfo());
        QCOMPARE(login.token, QStringLiteral("legacy-token-123456"));
        QVERIFY(!fileText(profile.preferenceFile()).contains("legacy-token-123456"));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QStringLiteral("legacy-token-123456"));
        QCOMPARE(QCoro::waitFor(StoredChoices::getLoginInfo()).account, QStringLiteral("a@b.c"));
    }

    void withoutCredentialStoreTokenStaysInMemory() {
        CleanProfile profile;
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + profile.dataDir() + "/no-bus");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--probe-no-keyring"});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(out.contains("stored=0\nmemory=1\nreadback=1\nwarnings=1\nleaked=0\n"), qPrintable(out));
        const QString prefs = fileText(profile.preferenceFile());
        QVERIFY(prefs.contains("offline-device"));
        QVERIFY(!prefs.contains("tok-memory-only"));
    }

    // A secret service that owns its name on the bus but never answers must not hang us.
    // It needs a bus of its own (the test keyring owns the name on ours), so the cases run in
    // a child process inside a fresh session bus.
    void silentCredentialStoreNeverHangs() {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start("dbus-run-session",
                    {"--", QCoreApplication::applicationFilePath(), "--silent-credential-store"});
        QVERIFY2(child.waitForFinished(120000), "the child hung");
        const QString out = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.count("PASS   : SilentCredentialStoreTest::everyCall") == 3, qPrintable(out));
    }

    // The store holds the upstream passwords (the cached configuration) and the device id: only
    // the user may read it, from the moment it exists and across every rewrite, whatever the
    // umask. A store an older version left open to others is closed at the next start.
    void preferenceFileIsTheUsersAlone_data() {
        QTest::addColumn<bool>("leftOpen");
        QTest::newRow("new store") << false;
        QTest::newRow("left open by an older version") << true;
    }

    void preferenceFileIsTheUsersAlone() {
        QFETCH(bool, leftOpen);
        CleanProfile profile;
        const QString file = profile.configDir() + "/Orvane/Orvane.conf";
        const QString folder = QFileInfo(file).path();
        if (leftOpen) {
            QVERIFY(QDir().mkpath(folder));
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("[General]\nlan=vi\n") > 0);
            old.close();
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        }
        const mode_t umask = ::umask(0); // what Qt creates would be open to everyone
        const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });

        QCoro::waitFor(Preferences::getInstance());
        // before the first byte
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(file), 0600);
        QCOMPARE(fileText(file).isEmpty(), !leftOpen);

        QVERIFY(QCoro::waitFor(
            Preferences::setDataDurably(PrefKeys::deviceId, QStringLiteral("device-id-0001"))));
        QVERIFY(QCoro::waitFor(StoredChoices::setCurrentConfig(false, R"({"password":"upstream-pw"})")));
        QVERIFY(Preferences::flush()); // each write replaces the file
        QVERIFY(fileText(file).contains("upstream-pw"));
        QCOMPARE(modeOf(file), 0600);
        QCOMPARE(modeOf(folder), 0700);
        if (leftOpen)
            QCOMPARE(Preferences::getData<QString>(PrefKeys::lan, {}), QStringLiteral("vi"));
    }

    void clearRemovesEverythingIncludingToken() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::lan, QStringLiteral("ru")));
        QCoro::waitFor(StoredChoices::setMacVpnMode("mixed"));
        QCoro::waitFor(StoredChoices::setCurrentProxyNodeName("HK-auto"));
        const QString oldId = QCoro::waitFor(DeviceId::getDeviceId());
        LoginInfo login;
        login.token = "tok-to-be-cleared-0001";
        QCoro::waitFor(StoredChoices::cacheLoginInfo(login));

        QCoro::waitFor(Preferences::clear());

        QCOMPARE(Preferences::getData<std::optional<QString>>(PrefKeys::lan, std::nullopt), std::nullopt);
        QCOMPARE(StoredChoices::getMacVpnMode(), QStringLiteral("tun"));
        QCOMPARE(StoredChoices::getCurrentProxyNodeName(), QStringLiteral("ALL-auto"));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QString());
        const QString newId = QCoro::waitFor(DeviceId::getDeviceId());
        QVERIFY(!newId.isEmpty());
        QVERIFY(newId != oldId);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--probe")
        return probe();
    if (argc > 1 && QByteArray(argv[1]) == "--probe-no-keyring")
        return probeWithoutKeyring();
    if (argc > 1 && QByteArray(argv[1]) == "--silent-credential-store") {
        SilentCredentialStoreTest test;
        return QTest::qExec(&test, 1, argv);
    }
    StorageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_storage.moc"
