// Preference store, typed accessors, device identifier and the credential store.
// The credential store is the real one: the test command runs us inside a private session
// bus with an unlocked keyring.
#include "TestSupport.h"

#include "storage/CacheUtils.h"
#include "storage/CredentialStore.h"
#include "storage/DeviceUtil.h"
#include "storage/SpUtil.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace testsupport;

namespace {

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// In probe mode the binary prints how a fresh process reads the preferences back.
int probe() {
    QCoro::waitFor(SpUtil::getInstance());
    QTextStream out(stdout);
    out << "bool=" << (SpUtil::getData<bool>(PrefKeys::welcomeDialogShown, false) ? "true" : "false") << "\n";
    out << "optbool=" << (SpUtil::getData<std::optional<bool>>(PrefKeys::hasRated, std::nullopt).value_or(true) ? "true" : "false") << "\n";
    out << "int=" << SpUtil::getData<int>(PrefKeys::userConsentAccepted, 0) << "\n";
    out << "first=" << (CacheUtils::loadIsFirstSelectedRegion() ? "true" : "false") << "\n";
    out << "region=" << CacheUtils::loadSelectedRegion() << "\n";
    out << "proxy=" << CacheUtils::getCurrentProxyShowName() << "\n";
    return 0;
}

// In this mode no credential store is reachable: the token must stay in memory only.
int probeWithoutKeyring() {
    LogCapture log;
    LoginInfo login;
    login.account = "offline-device";
    login.token = "tok-memory-only-777777";
    const bool stored = QCoro::waitFor(CacheUtils::cacheLoginInfo(login));
    const LoginInfo back = QCoro::waitFor(CacheUtils::getLoginInfo());
    QCoro::waitFor(CredentialStore::writeToken("tok-memory-only-888888"));
    QTextStream out(stdout);
    out << "stored=" << stored << "\n";
    out << "memory=" << CredentialStore::inMemoryOnly() << "\n";
    out << "readback=" << (back.token == login.token) << "\n";
    out << "warnings=" << log.all().count("credential store unavailable") << "\n";
    out << "leaked=" << log.all().contains("tok-memory-only") << "\n";
    return 0;
}

} // namespace

class StorageTest : public QObject {
    Q_OBJECT

private slots:
    void readsBeforeOpenAnswerDefaults() {
        CleanProfile profile;
        QVERIFY(!SpUtil::isOpen());
        QCOMPARE(CacheUtils::getCurrentProxyNodeName(), QStringLiteral("ALL-auto"));
        QCOMPARE(SpUtil::getData<int>(PrefKeys::netProtect, 1), 1);
        QCOMPARE(SpUtil::getData<std::optional<QString>>(PrefKeys::lan, std::nullopt), std::nullopt);
        // a write opens the store by itself
        QVERIFY(QCoro::waitFor(CacheUtils::setCurrentProxyNodeName("JP-auto")));
        QVERIFY(SpUtil::isOpen());
        QCOMPARE(CacheUtils::getCurrentProxyNodeName(), QStringLiteral("JP-auto"));
    }

    void concurrentFirstOpensShareOneStore() {
        CleanProfile profile;
        auto a = SpUtil::getInstance();
        auto b = SpUtil::getInstance();
        QCOMPARE(QCoro::waitFor(a), QCoro::waitFor(b));
    }

    void onlyTextBooleanAndIntegerAreStored() {
        CleanProfile profile;
        QCoro::waitFor(SpUtil::getInstance());
        QVERIFY(QCoro::waitFor(SpUtil::setData("t", QStringLiteral("x"))));
        QVERIFY(QCoro::waitFor(SpUtil::setData("b", true)));
        QVERIFY(QCoro::waitFor(SpUtil::setData("i", 7)));
        QVERIFY(!QCoro::waitFor(SpUtil::setData("m", QVariantMap{{"a", 1}})));
        QVERIFY(!QCoro::waitFor(SpUtil::setData("d", 1.5)));
        QCOMPARE(SpUtil::getDynamic("m", QStringLiteral("none")), QVariant(QStringLiteral("none")));
    }

    void valuesKeepTheirMeaningInANewProcess() {
        CleanProfile profile;
        QCoro::waitFor(SpUtil::setData(PrefKeys::welcomeDialogShown, true));
        QCoro::waitFor(SpUtil::setData(PrefKeys::hasRated, false));
        QCoro::waitFor(SpUtil::setData(PrefKeys::userConsentAccepted, 1));
        QCoro::waitFor(CacheUtils::saveSelectedRegion("OTHER"));

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--probe"});
        QVERIFY(child.waitForFinished(10000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(out.contains("bool=true\n"), qPrintable(out));
        QVERIFY2(out.contains("optbool=false\n"), qPrintable(out));
        QVERIFY2(out.contains("int=1\n"), qPrintable(out));
        QVERIFY2(out.contains("first=false\n"), qPrintable(out));
        QVERIFY2(out.contains("region=OTHER\n"), qPrintable(out));
        QVERIFY2(out.contains("proxy=自动连接,ALL-auto\n"), qPrintable(out));
    }

    void regionChoosesConfigurationKey() {
        CleanProfile profile;
        QCoro::waitFor(SpUtil::getInstance());
        QVERIFY(CacheUtils::loadIsFirstSelectedRegion());
        QCOMPARE(CacheUtils::loadSelectedRegion(), QStringLiteral("cn"));
        QCoro::waitFor(CacheUtils::setCurrentConfig(false, "{\"other\":1}"));
        QCoro::waitFor(CacheUtils::setCurrentConfig(true, "{\"cn\":1}"));
        QCOMPARE(SpUtil::getData<QString>("current_config-2", {}), QStringLiteral("{\"other\":1}"));
        QCOMPARE(CacheUtils::getCurrentConfig(true), QStringLiteral("{\"cn\":1}"));
        QVERIFY(QCoro::waitFor(CacheUtils::clearCurrentConfig(true)));
        QCOMPARE(CacheUtils::getCurrentConfig(true), QString());
        QCOMPARE(CacheUtils::getCurrentConfig(false), QStringLiteral("{\"other\":1}"));
    }

    void clearCurrentConfigBeforeOpenFails() {
        CleanProfile profile;
        QVERIFY(!QCoro::waitFor(CacheUtils::clearCurrentConfig(false)));
    }

    void deviceIdFromCacheCreatesOneInTheBackground() {
        CleanProfile profile;
        QCoro::waitFor(SpUtil::getInstance());
        QCOMPARE(DeviceUtil::getDeviceIdFromCache(), QString());
        QVERIFY(spinUntil([] { return !SpUtil::getData<QString>(PrefKeys::deviceId, {}).isEmpty(); }));
        const QString id = DeviceUtil::getDeviceIdFromCache();
        static const QRegularExpression uuid4(
            "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
        QVERIFY2(uuid4.match(id).hasMatch(), qPrintable(id));
        QCOMPARE(QCoro::waitFor(DeviceUtil::getDeviceId()), id);
    }

    void mapReadsDefaultForAbsentOrEmptyAndThrowsOnGarbage() {
        CleanProfile profile;
        const Json fallback = {{"fallback", true}};
        QCOMPARE(QCoro::waitFor(SpUtil::getMap(fallback)), fallback);
        QCoro::waitFor(SpUtil::setData(PrefKeys::tokenInfo, QString()));
        QCOMPARE(QCoro::waitFor(SpUtil::getMap(fallback)), fallback);
        QCoro::waitFor(SpUtil::setData(PrefKeys::tokenInfo, QStringLiteral("{not json")));
        QVERIFY(QCoro::waitFor(caught(SpUtil::getMap(fallback))).has_value());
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
        QVERIFY(QCoro::waitFor(CacheUtils::cacheLoginInfo(login)));
        QVERIFY2(!CredentialStore::inMemoryOnly(), "the test keyring should be reachable");

        const QString prefs = fileText(profile.preferenceFile());
        QVERIFY(prefs.contains("device-1"));
        QVERIFY(!prefs.contains(login.token));
        QCOMPARE(SpUtil::getData<QString>(PrefKeys::subUuid, {}), QStringLiteral("acc-uuid"));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), login.token);

        const LoginInfo back = QCoro::waitFor(CacheUtils::getLoginInfo());
        QCOMPARE(back.token, login.token);
        QCOMPARE(back.account, login.account);
        QVERIFY(back.is_login_uid);

        // an empty token removes the item
        login.token.clear();
        QCoro::waitFor(CacheUtils::cacheLoginInfo(login));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QString());
    }

    void tokenLeftInPreferencesMovesToCredentialStore() {
        CleanProfile profile;
        QCoro::waitFor(SpUtil::setData(PrefKeys::tokenInfo,
                                       QStringLiteral(R"({"id":"7","account":"a@b.c","token":"legacy-token-123456"})")));
        const LoginInfo login = QCoro::waitFor(CacheUtils::getLoginInfo());
        QCOMPARE(login.token, QStringLiteral("legacy-token-123456"));
        QVERIFY(!fileText(profile.preferenceFile()).contains("legacy-token-123456"));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QStringLiteral("legacy-token-123456"));
        QCOMPARE(QCoro::waitFor(CacheUtils::getLoginInfo()).account, QStringLiteral("a@b.c"));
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
        QVERIFY2(out.contains("stored=1\nmemory=1\nreadback=1\nwarnings=1\nleaked=0\n"), qPrintable(out));
        const QString prefs = fileText(profile.preferenceFile());
        QVERIFY(prefs.contains("offline-device"));
        QVERIFY(!prefs.contains("tok-memory-only"));
    }

    void clearRemovesEverythingIncludingToken() {
        CleanProfile profile;
        QCoro::waitFor(SpUtil::setData(PrefKeys::lan, QStringLiteral("ru")));
        QCoro::waitFor(CacheUtils::setMacVpnMode("mixed"));
        QCoro::waitFor(CacheUtils::setCurrentProxyNodeName("HK-auto"));
        const QString oldId = QCoro::waitFor(DeviceUtil::getDeviceId());
        LoginInfo login;
        login.token = "tok-to-be-cleared-0001";
        QCoro::waitFor(CacheUtils::cacheLoginInfo(login));

        QCoro::waitFor(SpUtil::clear());

        QCOMPARE(SpUtil::getData<std::optional<QString>>(PrefKeys::lan, std::nullopt), std::nullopt);
        QCOMPARE(CacheUtils::getMacVpnMode(), QStringLiteral("tun"));
        QCOMPARE(CacheUtils::getCurrentProxyNodeName(), QStringLiteral("ALL-auto"));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), QString());
        const QString newId = QCoro::waitFor(DeviceUtil::getDeviceId());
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
    StorageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_storage.moc"
