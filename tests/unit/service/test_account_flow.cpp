// The account's flows against a stand-in backend and the recording runner: every way an
// account ends, and a sign-in, stops a running connection exactly once.
#include "TestSupport.h"
#include "account/UserController.h"
#include "api/Requests.h"
#include "flows/AccountActions.h"
#include "flows/AccountFlow.h"
#include "storage/Preferences.h"
#include "utils/ServiceRegistry.h"

using namespace testsupport;

namespace {

const QByteArray kOldToken = "tok-recorded-000001";

QByteArray envelope(const QByteArray& body) {
    return ScriptedServer::answer(200, "application/json", body);
}

// A backend that knows the recorded session until the test ends it in `way`, then signs a fresh
// device account in.
std::optional<QByteArray> answerFor(const QString& way, const QByteArray& request) {
    const bool oldSession = request.contains("\r\nAuthorization: " + kOldToken + "\r\n");
    if (request.startsWith("POST /api/v1/login"))
        return envelope(R"({"code":0,"message":"ok","data":{"id":"9","account":"device","token":)"
                        R"("tok-fresh-device-000002","is_vip":1,"is_login_uid":true}})");
    if (request.startsWith("GET /api/v1/auth/user") && oldSession && way == u"forced")
        return envelope(R"({"code":1507,"message":"too many devices"})");
    if (request.startsWith("GET /api/v1/auth/user") && oldSession && way == u"gone")
        return envelope(R"({"code":1400,"message":"sql: no rows in result set"})");
    if (request.startsWith("GET /api/v1/auth/user"))
        return envelope(R"({"code":0,"message":"ok","data":{"id":"9","is_vip":1}})");
    return envelope(R"({"code":0,"message":"ok","data":null})");
}

} // namespace

class AccountFlowTest : public QObject {
    Q_OBJECT

private slots:
    void eachWayOutStopsTheConnectionOnce_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("signing out") << "sign-out";
        QTest::newRow("deleting the account") << "delete";
        QTest::newRow("signed out by the server") << "forced";
        QTest::newRow("the account gone on the server") << "gone";
        QTest::newRow("signing in with another account") << "sign-in";
    }

    void eachWayOutStopsTheConnectionOnce() {
        QFETCH(QString, way);
        CleanProfile profile;
        RecordingRunner::install();
        ScriptedServer backend;
        backend.respond([way](const QByteArray& request) { return answerFor(way, request); });
        apiClientAt(backend.base() + "/api");
        QCoro::waitFor(Preferences::getInstance());
        setConnected(true);
        runnerLog().calls.clear();
        AccountFlow& account = Services::find<AccountFlow>();
        UserController& session = account.session();

        if (way == u"sign-out")
            QVERIFY(QCoro::waitFor(AccountActions::logout(account)).ok);
        else if (way == u"delete")
            QVERIFY(QCoro::waitFor(AccountActions::deleteAccount(account)).ok);
        else if (way == u"forced" || way == u"gone")
            QCoro::waitFor(session.getUserInfo(true));
        else
            QVERIFY(QCoro::waitFor(AccountActions::signIn(account, "neo@example.test", "pw", true)).ok);

        // the session has started over (or taken the new sign-in) and the connection is down
        QVERIFY(spinUntil([&] { return session.isSignedIn() && session.token() != kOldToken; }));
        QVERIFY(spinUntil([] { return runnerLog().calls.contains("stop"); }));
        QVERIFY(!recordedConnection().isConnected());
        spin(AccountFlow::kSignInSettleMs + 500); // a stop that came twice would be in by now
        QCOMPARE(runnerLog().calls.count("stop"), 1);
    }
};

QTEST_GUILESS_MAIN(AccountFlowTest)
#include "test_account_flow.moc"
