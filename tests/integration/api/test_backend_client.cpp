// Every backend call the client makes, answered by the real reference backend.
#include "TestSupport.h"
#include "account/UserController.h"
#include "api/ApiClient.h"
#include "api/ApiHostProvider.h"
#include "api/Requests.h"
#include "catalog/ServerConfig.h"
#include "model/LoginInfo.h"
#include "model/UserInfo.h"
#include "platform/PackageInfo.h"
#include "storage/DeviceId.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/ConfigCipher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace testsupport;

namespace {

// Goes both to the backend, through --fixed-code, and into each body from emailBody, so the e-mail
// steps pass without a mailbox to read.
constexpr auto kCode = "135790";

// Stands in for the signed-in session: the token the pipeline sends.
struct Session {
    // Read anew whenever the pipeline asks for it, so assigning here decides which session the
    // next request is sent under.
    QString token;
    QStringList forcedSignOuts;
    // Both closures hold this, so the session has to stay in place and alive while calls are made.
    // The second one keeps only the token of a forced sign-out and drops its other argument.
    Session() {
        ApiClient::instance().interceptor().setSession(
            {[this] { return token; }, [this](const QString& t, const QString&) { forcedSignOuts << t; }});
    }
};

// A refused login is only logged here, with the whole answer, and its data is parsed all the same:
// the checks on the returned LoginInfo are left to the caller.
LoginInfo loginOrFail(const Json& body) {
    const BaseResponse r = QCoro::waitFor(UserRequest::login(body));
    if (r.code != 0)
        qWarning() << "login failed" << r.toString();
    return LoginInfo::fromJson(r.data);
}

// The password travels as its digest, not as typed. The code is put in for binding, reset and
// registration; a plain sign-in has to erase it from the result first.
Json emailBody(const QString& email, const QString& password) {
    return Json{{"account", toStd(email)},
                {"account_key", toStd(ConfigCipher::passwordDigest(password))},
                {"account_type", "email"},
                {"code", kCode}};
}

} // namespace

// Four of the five tests run against a backend of their own. The order is the same in each: a
// clean profile, the backend started with the options the test needs, the client pointed at it,
// then a Session whose token is filled in after a login. The calls are waited for one by one, so
// each step sees what the one before it changed on the server. The last test starts no backend,
// because it needs the request to fail.
class BackendClientTest : public QObject {
    Q_OBJECT

private slots:
    void hostFileAndAccountLifecycle() {
        CleanProfile profile;
        Backend backend({"--fixed-code", kCode});
        QVERIFY2(backend.started(), qPrintable(backend.log()));
        backend.useForClient();
        // The host lookup has to end at the address of this backend, or the calls below would go
        // elsewhere.
        QCOMPARE(QCoro::waitFor(ApiHostProvider::instance().init()), backend.apiBase());
        Session session;

        // device login: a new account first, the same one again later
        const QString device = QCoro::waitFor(DeviceId::getDeviceId());
        const LoginInfo first = QCoro::waitFor(UserController::deviceLogin());
        QVERIFY(first.is_login_uid);
        QVERIFY(first.is_new);
        QVERIFY(!first.token.isEmpty());
        const LoginInfo again = QCoro::waitFor(UserController::deviceLogin());
        // The same id with is_new now false shows that the second login found the account instead
        // of making another.
        QCOMPARE(again.id, first.id);
        QVERIFY(!again.is_new);

        // Until here the session had no token; getUserInfo is the first call that depends on one.
        session.token = again.token;
        BaseResponse profile1 = QCoro::waitFor(UserRequest::getUserInfo());
        QCOMPARE(profile1.code, 0);
        // The id is optional and is dereferenced unchecked, so the code is compared first: a
        // failed QCOMPARE leaves the test before this line.
        QCOMPARE(*UserInfo::fromJson(profile1.data).id, first.id);

        // bind the device account to an e-mail address, then sign in with it
        QCOMPARE(QCoro::waitFor(UserRequest::sendDeviceCode(Json{{"email", "neo@example.test"}})).code, 0);
        const BaseResponse bound =
            QCoro::waitFor(UserRequest::bindAccount(emailBody("neo@example.test", "s3cret!")));
        QVERIFY2(bound.code == 0, qPrintable(bound.toString()));
        Json emailLogin = emailBody("neo@example.test", "s3cret!");
        // Signing in takes the password alone. This body keeps the first password and is used
        // again after the reset, where it must be refused.
        emailLogin.erase("code");
        const LoginInfo viaEmail = loginOrFail(emailLogin);
        // Binding adds the address to the device's account: signing in by e-mail gives the same
        // id, and only is_login_uid tells the two ways apart.
        QCOMPARE(viaEmail.id, first.id);
        QVERIFY(!viaEmail.is_login_uid);

        // password reset, and the old password stops working
        QCoro::waitFor(UserRequest::sendDeviceCode(Json{{"email", "neo@example.test"}}));
        QCOMPARE(QCoro::waitFor(UserRequest::forget(emailBody("neo@example.test", "n3w-pass"))).code, 0);
        QVERIFY(QCoro::waitFor(UserRequest::login(emailLogin)).code != 0);
        Json newLogin = emailBody("neo@example.test", "n3w-pass");
        newLogin.erase("code");
        // The token from the new password replaces the device login's; it is the one the logout
        // below ends.
        session.token = loginOrFail(newLogin).token;

        // registration of another address
        QCoro::waitFor(UserRequest::sendDeviceCode(Json{{"email", "trinity@example.test"}}));
        QCOMPARE(QCoro::waitFor(UserRequest::registerAccount(emailBody("trinity@example.test", "pw"))).code,
                 0);

        // logout ends the session
        QCOMPARE(QCoro::waitFor(UserRequest::logout(QCoro::waitFor(DeviceId::getDeviceId()))).code, 0);
        // The token is still sent here, unchanged, so the refusal comes from the server having
        // ended the session and not from a missing token.
        QVERIFY(QCoro::waitFor(UserRequest::getUserInfo()).code != 0);
        Q_UNUSED(device);
        // the log of the backend never saw secrets
        QVERIFY(!backend.log().contains(session.token));
    }

    // A third device on an account limited to two pushes the oldest out: its next call is 1507.
    void deviceLimitSignsOldestOut() {
        CleanProfile profile;
        Backend backend({"--fixed-code", kCode, "--device-limit", "2"});
        QVERIFY(backend.started());
        backend.useForClient();
        Session session;
        QCoro::waitFor(UserRequest::sendDeviceCode(Json{{"email", "m@example.test"}}));
        QCOMPARE(QCoro::waitFor(UserRequest::registerAccount(emailBody("m@example.test", "pw"))).code, 0);
        Json login = emailBody("m@example.test", "pw");
        login.erase("code");

        QStringList tokens;
        for (const char* device : {"dev-a", "dev-b", "dev-c"}) {
            // The stored device id is changed before each login, which makes one account sign in
            // from three devices. With a limit of 2, dev-a and dev-b fill it and dev-c pushes
            // dev-a out: tokens[0] is then refused and tokens[2] works.
            QCoro::waitFor(Preferences::setData(PrefKeys::deviceId, QString::fromLatin1(device)));
            tokens << loginOrFail(login).token;
        }
        session.token = tokens[0];
        QCOMPARE(QCoro::waitFor(UserRequest::getUserInfo()).code, 1507);
        // Comparing the whole list also proves that the callback came once, with the token that
        // was refused.
        QCOMPARE(session.forcedSignOuts, QStringList{tokens[0]});
        session.token = tokens[2];
        QCOMPARE(QCoro::waitFor(UserRequest::getUserInfo()).code, 0);
    }

    void configurationAndVersion() {
        CleanProfile profile;
        Backend backend({"--min-version", "2.1.0"});
        QVERIFY(backend.started());
        backend.useForClient();
        Session session;
        QCoro::waitFor(DeviceId::getDeviceId());
        session.token = QCoro::waitFor(UserController::deviceLogin()).token;

        const BaseResponse cfg = QCoro::waitFor(ProxyRequest::getConfigs(
            Json{{"is_from_cn", false}, {"platform", "macos"}, {"is_list_mode", false}}));
        QCOMPARE(cfg.code, 0);
        // The configuration comes encrypted, with its iv beside it, and is JSON only after
        // decryption. The code is checked first because get throws on a member that is not a
        // string.
        const Json config =
            Json::parse(ConfigCipher::decryptAES(toQ(cfg.data["encrypted"].get<std::string>()),
                                                 toQ(cfg.data["iv"].get<std::string>()))
                            .toStdString());
        QVERIFY(config.contains("outbounds"));
        QCOMPARE(config["route"]["final"], Json("select"));

        // the server names 2.1.0: 2.0.9 must update, 2.1.0 need not; the version is stored for headers
        PackageInfo::setVersionForTests("2.0.9");
        QVERIFY(!QCoro::waitFor(ServerConfig::isVersionCurrent()));
        // Checked before the next version is set, while 2.0.9 is still the one last reported.
        QCOMPARE(Preferences::getData<QString>(PrefKeys::version, {}), QStringLiteral("2.0.9"));
        PackageInfo::setVersionForTests("2.1.0");
        QVERIFY(QCoro::waitFor(ServerConfig::isVersionCurrent()));
        // The version is set for the whole process and would otherwise outlast this test.
        PackageInfo::setVersionForTests(QString());
    }

    void shopOrderIsPaidThroughItsPage() {
        CleanProfile profile;
        Backend backend({"--demo-payments"});
        QVERIFY(backend.started());
        backend.useForClient();
        Session session;
        QCoro::waitFor(DeviceId::getDeviceId());
        session.token = QCoro::waitFor(UserController::deviceLogin()).token;

        const QList<Product> products = QCoro::waitFor(loadProductData());
        QVERIFY(products.size() >= 2);
        QVERIFY(std::any_of(products.begin(), products.end(),
                            [](const Product& p) { return p.androidShow == "1"; }));
        const Product product = *std::find_if(products.begin(), products.end(),
                                              [](const Product& p) { return p.androidShow == "2"; });

        const BaseResponse methods = QCoro::waitFor(OrderRequest::getPayType());
        QCOMPARE(methods.code, 0);
        const QList<PayMethods> payMethods = PayMethods::listFromJson(methods.data);
        QStringList pmIds;
        for (const PayMethods& m : payMethods)
            pmIds << m.pmId;
        // Lists compare element by element, so the order of the methods counts as well as their
        // ids.
        QCOMPARE(pmIds, (QStringList{"OWECHATPAY", "OALIPAY", "alipay_cn"}));

        // ALIPAYPC is not among the ids just listed, yet this kind of order takes it.
        const BaseResponse passion =
            QCoro::waitFor(OrderRequest::createPassionOrder(orderCreationBody(*product.id, "ALIPAYPC")));
        QCOMPARE(passion.code, 0);
        const BaseResponse created =
            QCoro::waitFor(OrderRequest::createOrder(orderCreationBody(*product.id, "OALIPAY")));
        QCOMPARE(created.code, 0);
        const QString payPage = toQ(created.data["order_str"].get<std::string>());
        QVERIFY(payPage.startsWith(backend.base() + "/pay/"));

        Order order =
            Order::fromJson(QCoro::waitFor(OrderRequest::fetchOrderByID(created.data["order_id"])).data);
        QVERIFY(!order.isPaid());
        QCOMPARE(order.productId, product.id);

        // the user presses "Pay" on the page in the browser
        QNetworkAccessManager browser;
        // A manager apart from ApiClient, as a browser would be: the page gets an empty POST
        // without the client's session token.
        QNetworkReply* reply = browser.post(QNetworkRequest(QUrl(payPage)), QByteArray());
        // The reply needs a running event loop to finish, and its error says something final only
        // after that.
        QVERIFY(spinUntil([reply] { return reply->isFinished(); }));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();

        // An Order is a copy of one answer, so the payment shows only in a fresh fetch.
        order = Order::fromJson(QCoro::waitFor(OrderRequest::fetchOrderByID(created.data["order_id"])).data);
        QVERIFY(order.isPaid());
        // is_vip is optional; comparing with a filled optional fails on a missing value as well as
        // on a wrong one.
        QCOMPARE(UserInfo::fromJson(QCoro::waitFor(UserRequest::getUserInfo()).data).is_vip,
                 std::optional(1));
    }

    void productListFailureIsEmpty() {
        CleanProfile profile;
        // Nothing is expected to listen on this loopback port, so the request fails before any
        // answer; the caller must get an empty list and no exception.
        apiClientAt("http://127.0.0.1:9/api");
        QVERIFY(QCoro::waitFor(loadProductData()).isEmpty());
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(BackendClientTest)
#include "test_backend_client.moc"
