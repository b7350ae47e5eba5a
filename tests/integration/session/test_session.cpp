// The user session against the real reference backend: the device signs itself in, keeps its
// token in the credential store, enforces membership and recovers from forced sign-outs.
#include "AppServices.h"
#include "TestSupport.h"
#include "account/UserController.h"
#include "api/ApiClient.h"
#include "api/Requests.h"
#include "catalog/GeoDetector.h"
#include "connection/ConnectionController.h"
#include "connection/NetworkWatcher.h"
#include "flows/AccountFlow.h"
#include "storage/CredentialStore.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/ConfigCipher.h"
#include "utils/ServiceRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <cstdio>

using namespace testsupport;

namespace {

int countLines(const QString& log, const QString& needle) {
    return int(log.count(needle));
}

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

UserController& session() {
    return Services::find<UserController>();
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void init() { RecordingRunner::install(); }

    void firstStartSignsTheDeviceIn() {
        CleanProfile profile;
        Backend backend;
        QVERIFY(backend.started());
        backend.useForClient();

        // The sign-in is announced a second after the login, which happens during start-up: so
        // at least that second (less the 5 % a coarse timer may fire early) after start-up
        // began. Listening starts as soon as the session exists, long before that second is up.
        QElapsedTimer sinceStart;
        sinceStart.start();
        QCoro::Task<> startUp = initAppService();
        QVERIFY(spinUntil([] { return Services::isRegistered<AccountFlow>(); }));
        int loginEvents = 0;
        qint64 loginEventAt = 0;
        connect(&Services::find<AccountFlow>(), &AccountFlow::accountChanged, [&] {
            if (!loginEvents++)
                loginEventAt = sinceStart.elapsed();
        });
        QCoro::waitFor(std::move(startUp));

        QVERIFY(spinUntil([] { return session().hasUserInfo(); }, 10000));
        QVERIFY(session().isDeviceAccount());
        const QString deviceId = Preferences::getData<QString>(PrefKeys::deviceId, {});
        QCOMPARE(deviceId.size(), 36);
        QCOMPARE(session().login().account, deviceId);

        // the record without its token in the preferences, the token in the credential store
        const Json stored = Json::parse(Preferences::getData<QString>(PrefKeys::tokenInfo, {}).toStdString());
        QVERIFY(stored["is_login_uid"].get<bool>());
        QVERIFY(!stored.contains("token"));
        QCOMPARE(QCoro::waitFor(CredentialStore::readToken()), session().token());
        QVERIFY(!fileText(profile.preferenceFile()).contains(session().token()));

        QVERIFY(spinUntil([&] { return loginEvents > 0; }));
        QVERIFY2(loginEventAt >= 950, qPrintable(QString::number(loginEventAt)));

        // the region is decided from the trace endpoint (the backend reports US)
        QVERIFY(!QCoro::waitFor(GeoDetector::isFromChina()));
        QVERIFY(spinUntil([] { return !StoredChoices::loadIsFirstSelectedRegion(); }));
        QCOMPARE(StoredChoices::loadSelectedRegion(), QStringLiteral("OTHER"));
        QCOMPARE(countLines(backend.log(), "POST /api/v1/login"), 1);
    }

    void storedEmailLoginMakesNoDeviceLogin() {
        CleanProfile profile;
        Backend backend({"--fixed-code", "111111"});
        QVERIFY(backend.started());
        backend.useForClient();
        QCoro::waitFor(Preferences::getInstance());
        LoginInfo login = emailLogin("trinity@example.test", "dev-email");
        QVERIFY(!login.token.isEmpty());
        QCoro::waitFor(StoredChoices::cacheLoginInfo(login));
        const int loginsBefore = countLines(backend.log(), "POST /api/v1/login");

        QCoro::waitFor(initAppService());
        QVERIFY(session().isEmailAccount());
        QVERIFY(session().hasUserInfo());
        spin(300);
        QCOMPARE(countLines(backend.log(), "POST /api/v1/login"), loginsBefore);
    }

    // The credential store cannot be reached at this start: an e-mail sign-in stays stored for
    // the next start instead of being replaced by a device login.
    void storedEmailLoginSurvivesAnUnreachableCredentialStore() {
        CleanProfile profile;
        Backend backend({"--fixed-code", "111111"});
        QVERIFY(backend.started());
        backend.useForClient();
        QCoro::waitFor(Preferences::getInstance());
        QCoro::waitFor(StoredChoices::cacheLoginInfo(emailLogin("morpheus@example.test", "dev-email")));
        const int loginsBefore = countLines(backend.log(), "POST /api/v1/login");
        Preferences::closeForTests();

        QProcess child; // a process of its own, whose session bus leads nowhere
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + profile.dataDir() + "/no-bus");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--start-without-credential-store"});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAll());
        QVERIFY2(out.contains("signed-in=0"), qPrintable(out));
        QCOMPARE(countLines(backend.log(), "POST /api/v1/login"), loginsBefore);
        QVERIFY(fileText(profile.preferenceFile()).contains("morpheus@example.test"));
    }

    void damagedStoredLoginStartsSignedOut() {
        CleanProfile profile;
        Backend backend;
        QVERIFY(backend.started());
        backend.useForClient();
        QCoro::waitFor(Preferences::setData(PrefKeys::tokenInfo, QStringLiteral("{\"id\": oops")));
        QCoro::waitFor(initAppService());
        QVERIFY(spinUntil([] { return session().isDeviceAccount() && session().hasUserInfo(); }, 10000));
    }

    // Only exactly 0 means "not a member"; an unknown flag leaves the connection alone.
    void membershipEndCutsTheConnection_data() {
        QTest::addColumn<QByteArray>("isVip");
        QTest::addColumn<bool>("stops");
        QTest::newRow("not a member") << QByteArray("0") << true;
        QTest::newRow("unknown") << QByteArray("null") << false;
        QTest::newRow("member") << QByteArray("1") << false;
    }
    void membershipEndCutsTheConnection() {
        QFETCH(QByteArray, isVip);
        QFETCH(bool, stops);
        CleanProfile profile;
        ScriptedServer server; // a member while connecting, then the row's answer
        server.script(
            {ScriptedServer::answer(200, "application/json", R"({"code":0,"data":{"id":"5","is_vip":1}})"),
             ScriptedServer::answer(200, "application/json",
                                    R"({"code":0,"data":{"id":"5","is_vip":)" + isVip + "}}")});
        apiClientAt(server.base());
        QCoro::waitFor(Preferences::getInstance());
        LoginInfo stored;
        stored.token = "tok-member-check-0001";
        stored.is_login_uid = true;
        QCoro::waitFor(StoredChoices::cacheLoginInfo(stored));

        auto* user = QCoro::waitFor(
            Services::putAsync<UserController>([]() -> QCoro::Task<std::unique_ptr<UserController>> {
                auto c = std::make_unique<UserController>();
                co_await c->init();
                co_return c;
            }));
        ConnectionController& connection = recordedConnection();
        QCOMPARE(QCoro::waitFor(connection.switchTo("ALL-auto", "Auto")),
                 ConnectionController::Failure::None);
        runnerLog().calls.clear();

        QCoro::waitFor(user->getUserInfo(true));
        QCOMPARE(runnerLog().calls.contains("stop"), stops);
        QCOMPARE(connection.isConnected(), !stops);
    }

    // The account vanished on the server: everything is cleared and a new device account signs in.
    void vanishedAccountStartsOver() {
        CleanProfile profile;
        Backend backend;
        QVERIFY(backend.started());
        backend.useForClient();
        QCoro::waitFor(initAppService());
        QVERIFY(spinUntil([] { return session().hasUserInfo(); }, 10000));
        const QString oldDevice = Preferences::getData<QString>(PrefKeys::deviceId, {});
        const QString oldId = *session().userInfo().id;
        QCoro::waitFor(Preferences::setData(PrefKeys::lan, QStringLiteral("vi")));

        // the account is deleted behind the client's back
        QNetworkAccessManager nam;
        QNetworkRequest del(QUrl(backend.apiBase() + "/v1/auth/user"));
        del.setRawHeader("Authorization", session().token().toUtf8());
        QNetworkReply* reply = nam.deleteResource(del);
        QVERIFY(spinUntil([reply] { return reply->isFinished(); }));
        reply->deleteLater();

        QCoro::waitFor(session().getUserInfo(true));
        QVERIFY(
            spinUntil([&] { return session().hasUserInfo() && *session().userInfo().id != oldId; }, 10000));
        const QString newDevice = Preferences::getData<QString>(PrefKeys::deviceId, {});
        QVERIFY(!newDevice.isEmpty() && newDevice != oldDevice);
        QCOMPARE(Preferences::getData<QString>(PrefKeys::lan, {}), QString());
        QVERIFY(session().isDeviceAccount());
    }

    // Twenty requests in flight when the server signs this device out: one logout, one new login.
    void burstOf1507SignsOutOnce() {
        CleanProfile profile;
        Backend backend({"--fixed-code", "111111", "--device-limit", "1", "--trial-minutes", "60"});
        QVERIFY(backend.started());
        backend.useForClient();
        QCoro::waitFor(Preferences::getInstance());
        const LoginInfo mine = emailLogin("neo@example.test", "dev-mine");
        QCoro::waitFor(StoredChoices::cacheLoginInfo(mine));
        QCoro::waitFor(initAppService());
        QVERIFY(session().isEmailAccount());
        ConnectionController& connection = Services::find<ConnectionController>();
        QCOMPARE(QCoro::waitFor(connection.switchTo("ALL-auto", "Auto")),
                 ConnectionController::Failure::None);
        // what a crash would be repaired from survives the sign-out's wipe of the preferences
        QCoro::waitFor(Preferences::setData(PrefKeys::systemProxyPointedService,
                                            QStringLiteral("{\"service\":\"Wi-Fi\"}")));
        int tips = 0;
        connect(&Services::find<AccountFlow>(), &AccountFlow::signedOutElsewhere, [&] { ++tips; });

        // another device signs in to the same account and pushes this one out
        {
            const QString myDevice = Preferences::getData<QString>(PrefKeys::deviceId, {});
            emailLogin("neo@example.test", "dev-other");
            QCoro::waitFor(Preferences::setData(PrefKeys::deviceId, myDevice));
        }
        const QString log0 = backend.log();
        const int logouts0 = countLines(log0, "/api/v1/auth/logout/");
        const int logins0 = countLines(log0, "POST /api/v1/login");

        std::vector<QCoro::Task<BaseResponse>> burst;
        for (int i = 0; i < 20; ++i)
            burst.push_back(UserRequest::getUserInfo());
        int answered1507 = 0;
        for (auto& task : burst)
            answered1507 += QCoro::waitFor(task).code == 1507;
        QCOMPARE(answered1507, 20);

        QVERIFY(spinUntil([] { return session().isDeviceAccount() && session().hasUserInfo(); }, 10000));
        spin(1500);
        const QString log1 = backend.log();
        QCOMPARE(countLines(log1, "/api/v1/auth/logout/") - logouts0, 1);
        QCOMPARE(countLines(log1, "POST /api/v1/login") - logins0, 1);
        QVERIFY(runnerLog().calls.contains("stop"));
        QVERIFY(!connection.isConnected());
        QCOMPARE(Preferences::getData<QString>(PrefKeys::systemProxyPointedService, {}),
                 QStringLiteral("{\"service\":\"Wi-Fi\"}"));
        QCOMPARE(tips, 1);
    }

    void overlappingDeviceLoginsCoalesce() {
        CleanProfile profile;
        Backend backend;
        QVERIFY(backend.started());
        backend.useForClient();
        QCoro::waitFor(Preferences::getInstance());
        auto& g = Services::put(std::make_unique<NetworkWatcher>());
        Q_UNUSED(g);
        UserController user;
        auto a = user.loginByUUID();
        auto b = user.loginByUUID();
        QVERIFY(QCoro::waitFor(a));
        QVERIFY(QCoro::waitFor(b));
        QVERIFY(spinUntil([&] { return user.isSignedIn(); }));
        QCOMPARE(countLines(backend.log(), "POST /api/v1/login"), 1);
        QVERIFY(!QCoro::waitFor(user.loginByUUID())); // signed in: nothing to do
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (app.arguments().contains("--start-without-credential-store")) {
        // the child of storedEmailLoginSurvivesAnUnreachableCredentialStore
        RecordingRunner::install();
        QCoro::waitFor(initAppService());
        spin(500); // a device login would have gone out by now
        std::printf("signed-in=%d\n", int(session().isSignedIn()));
        return 0;
    }
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_session.moc"
