// The membership shop: the offer (cards, prices, period names, the spinner, the other-payments
// link), the payment flow (methods, the order path per method code, the payment address rule,
// the confirmation), one purchase end to end in a real headless browser against the reference
// backend, and the page and its dialogs drawn in four languages.
#include "ConnectionButtonController.h"
#include "ControlServer.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "VipPageController.h"
#include "account/UserController.h"
#include "api/Requests.h"
#include "flows/AccountFlow.h"
#include "flows/PurchaseActions.h"
#include "presentation/AppNotificationController.h"
#include "presentation/LoadingOverlay.h"
#include "presentation/ShopTexts.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/ConfigCipher.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWebSocket>

using namespace testsupport;

namespace {

UserController& session() {
    return Services::find<UserController>();
}

// Stands in for the system browser while it lives: records what the client asks the platform
// to open.
struct BrowserStandIn : UrlRecorder {
    BrowserStandIn() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~BrowserStandIn() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
};

struct Toasts {
    QStringList texts;
    Toasts() {
        QObject::connect(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested,
                         &LoadingOverlay::instance(),
                         [this](LoadingOverlay::Kind, const QString& text) { texts << text; });
    }
};

Json product(const char* id, const char* name, int price, const char* show) {
    return Json{{"id", id}, {"name", name}, {"price", price}, {"android_show", show}};
}

QByteArray envelope(const Json& data, int code = 0) {
    return ScriptedServer::answer(
        200, "application/json",
        QByteArray::fromStdString(Json{{"code", code}, {"message", "m"}, {"data", data}}.dump()));
}

// A backend whose shop answers are the test's to choose; the account calls answer as for a
// signed-in device account that is not a member.
struct ScriptedShop {
    Json products =
        Json::array({product("1", "Month Card", 2990, "2"), product("2", "Quarter Card", 7990, "2"),
                     product("3", "Year Card", 25990, "2")});
    Json methods = Json::array({{{"id", "1"}, {"name", "OWECHATPAY"}, {"pmid", "OWECHATPAY"}}});
    QString serverVersion = "1.0.0";
    QString orderAddress = "https://pay.example.test/checkout/7";
    QString orderStatus = "UNPAID"; // "" answers the query with an error
    int vip = 0;
    ScriptedServer server;

    ScriptedShop() {
        server.respond([this](const QByteArray& request) -> std::optional<QByteArray> {
            const QByteArray line = request.left(request.indexOf("\r\n"));
            if (line.startsWith("POST /v1/login"))
                return envelope({{"token", "tok-shop-000000000001"}, {"is_vip", 0}});
            if (line.startsWith("GET /v1/auth/user"))
                return envelope({{"id", "5"}, {"username", "buyer"}, {"is_vip", vip}});
            if (line.startsWith("GET /v2/products"))
                return products.is_null() ? envelope(nullptr, 1500) : envelope(products);
            if (line.startsWith("GET /v2/config"))
                return envelope(Json::array(
                    {{{"name", "start_show_client_version_macos"}, {"val", toStd(serverVersion)}}}));
            if (line.startsWith("POST /v1/order/pay/methods/RU"))
                return envelope(methods);
            if (line.startsWith("POST /v1/auth/order/"))
                return envelope({{"order_str", toStd(orderAddress)}, {"order_id", 7}});
            if (line.startsWith("GET /v1/auth/order/")) {
                if (orderStatus.isEmpty())
                    return envelope(nullptr, 1404);
                return envelope({{"id", "7"}, {"status", toStd(orderStatus)}});
            }
            return envelope(nullptr);
        });
        qputenv("ORVANE_API_BASE", server.base().toUtf8());
    }
    QList<QByteArray> requestsTo(const QByteArray& start) const {
        QList<QByteArray> out;
        for (const QByteArray& r : server.requests())
            if (r.startsWith(start))
                out << r;
        return out;
    }
    static Json bodyOf(const QByteArray& request) {
        return Json::parse(request.mid(request.indexOf("\r\n\r\n") + 4).toStdString());
    }
};

// Services against the scripted shop, signed in, and a page controller that has loaded the offer.
struct ShopClient {
    CleanProfile profile;
    ScriptedShop shop;
    std::unique_ptr<VipPageController> page;
    ShopClient() = default;
    void start() {
        UiHarness::startServices();
        // the device login fully in force: its sign-in signal reloads the offer, which must not
        // happen under a test
        QSignalSpy signedIn(&Services::find<AccountFlow>(), &AccountFlow::accountChanged);
        spinUntil([&] { return session().isSignedIn() && signedIn.count() > 0; });
        page = std::make_unique<VipPageController>();
        page->start();
    }
};

bool loaded(VipPageController& page) {
    return spinUntil([&] { return !page.cards().isEmpty(); });
}

// The page on top of the window's stack, when it is the one named.
QQuickItem* topPage(UiHarness& ui, const QString& name) {
    QObject* root = ui.find("appRoot");
    auto* stack = root ? root->property("stack").value<QQuickItem*>() : nullptr;
    auto* top = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    return top && top->objectName() == name ? top : nullptr;
}

// An item of the window by objectName, also among the delegates of lists and repeaters (which
// hang in the item tree only).
QQuickItem* item(UiHarness& ui, const QString& name) {
    if (auto* found = qobject_cast<QQuickItem*>(ui.find(name)))
        return found;
    QObject* root = ui.find("appRoot");
    auto* window = root ? qobject_cast<QQuickItem*>(root)->window() : nullptr;
    return window ? findItem(window->contentItem(), name) : nullptr;
}

// Presses a visible button: what its click does.
bool press(UiHarness& ui, const QString& name) {
    auto* item = ::item(ui, name);
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    return QMetaObject::invokeMethod(item, "clicked");
}

bool popupOpen(UiHarness& ui, const char* name) {
    QObject* popup = ui.find(QString::fromLatin1(name));
    return popup && popup->property("opened").toBool();
}

// Closes the notices the home page may raise over everything, so that the pages are drawn.
void closeNotices(UiHarness& ui) {
    for (const char* name :
         {"membershipExpiredNotice", "trialNotice", "welcomeNotice", "membershipGrantedNotice"}) {
        QObject* notice = ui.find(name);
        if (notice && notice->property("visible").toBool()) {
            QMetaObject::invokeMethod(notice, "close");
            spinUntil([&] { return !ui.find(name); });
        }
    }
}

// Headless Chromium under the test's control through its DevTools protocol: loads a page and
// clicks on it with real mouse events, as a user would.
class HeadlessBrowser {
public:
    static QString executable() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

    bool start() {
        m_process.setProgram(executable());
        m_process.setArguments({"--headless", "--disable-gpu", "--no-sandbox", "--no-proxy-server",
                                "--no-first-run", "--remote-debugging-port=0",
                                "--user-data-dir=" + m_profile.path(), "about:blank"});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Everything the browser keeps stays in its own folder, away from the client's profile.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            env.insert(name, m_profile.path());
        m_process.setProcessEnvironment(env);
        m_process.start();
        if (!m_process.waitForStarted(20000))
            return false;
        // The browser writes the port it took into its profile.
        const QString portFile = m_profile.filePath("DevToolsActivePort");
        if (!spinUntil([&] { return QFile(portFile).size() > 0; }, 60000))
            return false;
        QFile file(portFile);
        file.open(QIODevice::ReadOnly);
        const int port = QString::fromLatin1(file.readLine()).trimmed().toInt();

        QString pageSocket;
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        spinUntil(
            [&] {
                QNetworkReply* reply =
                    nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port))));
                spinUntil([&] { return reply->isFinished(); });
                const Json targets = Json::parse(reply->readAll().toStdString(), nullptr, false);
                reply->deleteLater();
                if (targets.is_array())
                    for (const Json& t : targets)
                        if (t.value("type", "") == "page")
                            pageSocket = toQ(t.value("webSocketDebuggerUrl", ""));
                return !pageSocket.isEmpty();
            },
            30000);
        if (pageSocket.isEmpty())
            return false;
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const Json message = Json::parse(text.toStdString(), nullptr, false);
            if (message.is_object() && message.contains("id"))
                m_answers[message["id"].get<int>()] = message;
        });
        m_socket.open(QUrl(pageSocket));
        return spinUntil([&] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }

    ~HeadlessBrowser() {
        m_socket.close();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    Json command(const std::string& method, const Json& params = Json::object()) {
        const int id = ++m_lastId;
        m_socket.sendTextMessage(toQ(Json{{"id", id}, {"method", method}, {"params", params}}.dump()));
        spinUntil([&] { return m_answers.contains(id); }, 30000);
        return m_answers.take(id);
    }
    Json evaluate(const QString& expression) {
        return command("Runtime.evaluate",
                       {{"expression", toStd(expression)}, {"returnByValue", true}})["result"]["result"]
            .value("value", Json());
    }
    bool open(const QString& url) {
        command("Page.navigate", {{"url", toStd(url)}});
        return spinUntil([&] {
            return evaluate("document.readyState") == "complete" && evaluate("location.href") == toStd(url);
        });
    }
    // A left click in the middle of the element the selector finds.
    bool click(const QString& selector) {
        const Json box =
            evaluate(QStringLiteral("(() => { const r = document.querySelector('%1').getBoundingClientRect();"
                                    " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                         .arg(selector));
        if (!box.is_array() || box.size() != 2)
            return false;
        for (const char* type : {"mousePressed", "mouseReleased"})
            command("Input.dispatchMouseEvent",
                    {{"type", type}, {"x", box[0]}, {"y", box[1]}, {"button", "left"}, {"clickCount", 1}});
        return true;
    }
    QString text() {
        return toQ(evaluate("document.body ? document.body.innerText : ''").get<std::string>());
    }

private:
    QTemporaryDir m_profile;
    QProcess m_process;
    QWebSocket m_socket;
    int m_lastId = 0;
    QHash<int, Json> m_answers;
};

} // namespace

class ShopTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        for (const char* name : {"ORVANE_API_BASE", "ORVANE_HOST_FILE_URL", "ORVANE_TRACE_URL"})
            qunsetenv(name);
    }

    // Prices in hundredths with two decimals; the period is the name's first word, translated
    // when it is a month, a year or a day.
    void cardTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("price");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("month card") << "Month Card" << 2990 << "en"
                                    << "Month"
                                    << "29.90";
        QTest::newRow("one hundredth") << "year" << 1 << "en"
                                       << "Year"
                                       << "0.01";
        QTest::newRow("year in Chinese") << "year" << 100 << "zh"
                                         << "年"
                                         << "1.00";
        QTest::newRow("Chinese month") << "月 卡" << 2500 << "en"
                                       << "Month"
                                       << "25.00";
        QTest::newRow("day, upper case") << "DAY pass" << 99 << "ru"
                                         << "День"
                                         << "0.99";
        QTest::newRow("other word kept") << "VIP Month" << 100000 << "en"
                                         << "VIP"
                                         << "1000.00";
        QTest::newRow("quarter kept") << "Quarter" << 7990 << "vi"
                                      << "Quarter"
                                      << "79.90";
    }
    void cardTexts() {
        QFETCH(QString, name);
        QFETCH(int, price);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        auto catalogue = AppLocalizations::lookupAppLocalizations(language);
        QCoreApplication::installTranslator(catalogue.get());
        Product p;
        p.name = name;
        p.price = price;
        QCOMPARE(shoptexts::periodName(p), title);
        QCOMPARE(PurchaseActions::priceText(p), shown);
        QCoreApplication::removeTranslator(catalogue.get());
    }

    // Only "2" products are offered, in the server's order; at most three cards; the buy button
    // follows the selected card at once, the product bought is fixed only by the buy button.
    void offerFromTheProductList_data() {
        QTest::addColumn<Json>("products");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("five offered")
            << Json::array({product("a", "Month", 100, "2"), product("h", "Week", 5, "1"),
                            product("b", "Quarter", 200, "2"), product("c", "Year", 300, "2"),
                            product("d", "Day", 400, "2"), product("x", "Other", 9, "3"),
                            product("e", "Decade", 500, "2")})
            << QStringList{"Month 1.00", "Quarter 2.00", "Year 3.00"};
        QTest::newRow("none offered") << Json::array({product("h", "Week", 5, "1")}) << QStringList{};
        QTest::newRow("refused") << Json(nullptr) << QStringList{};
    }
    void offerFromTheProductList() {
        QFETCH(Json, products);
        QFETCH(QStringList, cards);
        ShopClient client;
        client.shop.products = products;
        client.start();
        VipPageController& page = *client.page;
        QCoro::waitFor(page.loadData()); // one load to its end
        QStringList shown;
        for (const QVariant& card : page.cards())
            shown << card.toMap().value("title").toString() + " " + card.toMap().value("price").toString();
        QCOMPARE(shown, cards);
        QCOMPARE(page.loading(), cards.isEmpty());
        if (cards.isEmpty())
            return;
        QCOMPARE(page.buyPrice(), "1.00");
        QCOMPARE(page.selectedProduct()->id, "a");
        page.setSelectedIndex(1);
        QCOMPARE(page.buyPrice(), "2.00");
        QCOMPARE(page.selectedProduct()->id, "a"); // not yet
        page.setSelectedIndex(3);                  // a card that is not shown
        QCOMPARE(page.selectedIndex(), 1);
        QSignalSpy asked(&page, &VipPageController::methodDialogRequested);
        page.buy();
        QVERIFY(asked.wait());
        QCOMPARE(page.selectedProduct()->id, "b");
        page.answerMethod("0");
    }

    // The link to other payment methods shows only while the server names a newer version.
    void otherPaymentsLinkByVersion_data() {
        QTest::addColumn<QString>("serverVersion");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("this version current") << "1.0.0" << true;
        QTest::newRow("server names a newer one") << "99.0.0" << false;
    }
    void otherPaymentsLinkByVersion() {
        QFETCH(QString, serverVersion);
        QFETCH(bool, hidden);
        ShopClient client;
        client.shop.serverVersion = serverVersion;
        client.start();
        QCoro::waitFor(client.page->loadConfig()); // one check to its end
        QCOMPARE(client.page->hideOtherPayments(), hidden);
    }

    // The dialog's rows: "apple_pay" first when the server did not list it, names upper-cased,
    // icons by name; no methods at all is said so and nothing more happens.
    void methodDialogRows_data() {
        QTest::addColumn<Json>("methods");
        QTest::addColumn<QStringList>("rows"); // code label icon
        QTest::newRow("only OWECHATPAY")
            << Json::array({{{"id", "1"}, {"name", "OWECHATPAY"}, {"pmid", "OWECHATPAY"}}})
            << QStringList{"apple_pay APPLE_PAY apple_pay", "OWECHATPAY OWECHATPAY wechat_pay"};
        QTest::newRow("apple_pay listed")
            << Json::array({{{"id", "1"}, {"name", "OALIPAY"}, {"pmid", "OALIPAY"}},
                            {{"id", "2"}, {"name", "apple_pay"}, {"pmid", "apple_pay"}},
                            {{"id", "3"}, {"name", "stripe"}, {"pmid", "STRIPE"}}})
            << QStringList{"OALIPAY OALIPAY alipay_cn", "apple_pay APPLE_PAY apple_pay", "STRIPE STRIPE -"};
        QTest::newRow("none") << Json::array() << QStringList{};
    }
    void methodDialogRows() {
        QFETCH(Json, methods);
        QFETCH(QStringList, rows);
        ShopClient client;
        client.shop.methods = methods;
        client.start();
        QVERIFY(loaded(*client.page));
        Toasts toasts;
        QSignalSpy asked(client.page.get(), &VipPageController::methodDialogRequested);
        client.page->buy();
        if (rows.isEmpty()) {
            QVERIFY(spinUntil([&] { return !toasts.texts.isEmpty(); }));
            QCOMPARE(toasts.texts, QStringList{"Cannot get payment methods"});
            QCOMPARE(asked.count(), 0);
            return;
        }
        QVERIFY(asked.wait());
        QStringList shown;
        for (const QVariant& row : client.page->methods()) {
            const QVariantMap m = row.toMap();
            const QString icon = m.value("icon").toString();
            shown << m.value("code").toString() + " " + m.value("label").toString() + " " +
                         (icon.isEmpty() ? "-" : icon.section('/', -1).section('.', 0, 0));
        }
        QCOMPARE(shown, rows);
        // a dismissed dialog creates no order; the flow ends by loading the offer again
        const qsizetype loads = client.shop.requestsTo("GET /v2/products").size();
        client.page->answerMethod("");
        QVERIFY(spinUntil([&] { return client.shop.requestsTo("GET /v2/products").size() > loads; }));
        QVERIFY(client.shop.requestsTo("POST /v1/auth/order/").isEmpty());
    }

    // Each method code takes its own path: web Alipay through the standard call with
    // "ALIPAYPC", the two named codes through it with their own code, anything else through the
    // passion call. The payment page goes to the system's handler.
    void orderPathByMethodCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<QString>("payType");
        QTest::newRow("alipay_cn") << "alipay_cn" << QByteArray("POST /v1/auth/order/create ") << "ALIPAYPC";
        QTest::newRow("OWECHATPAY") << "OWECHATPAY" << QByteArray("POST /v1/auth/order/create ")
                                    << "OWECHATPAY";
        QTest::newRow("OALIPAY") << "OALIPAY" << QByteArray("POST /v1/auth/order/create ") << "OALIPAY";
        QTest::newRow("apple_pay") << "apple_pay" << QByteArray("POST /v1/auth/order/passion/create ")
                                   << "apple_pay";
        QTest::newRow("another code")
            << "STRIPE" << QByteArray("POST /v1/auth/order/passion/create ") << "STRIPE";
    }
    void orderPathByMethodCode() {
        QFETCH(QString, code);
        QFETCH(QByteArray, endpoint);
        QFETCH(QString, payType);
        ShopClient client;
        client.shop.methods = Json::array({{{"id", "1"}, {"name", "OWECHATPAY"}, {"pmid", "OWECHATPAY"}},
                                           {{"id", "2"}, {"name", "OALIPAY"}, {"pmid", "OALIPAY"}},
                                           {{"id", "3"}, {"name", "alipay_cn"}, {"pmid", "alipay_cn"}},
                                           {{"id", "4"}, {"name", "STRIPE"}, {"pmid", "STRIPE"}}});
        client.start();
        QVERIFY(loaded(*client.page));
        client.page->setSelectedIndex(2);
        BrowserStandIn browser;
        QSignalSpy confirmation(client.page.get(), &VipPageController::confirmationRequested);
        connect(client.page.get(), &VipPageController::methodDialogRequested, this,
                [&] { client.page->answerMethod(code); });
        client.page->buy();
        QVERIFY(confirmation.wait());
        const QList<QByteArray> orders = client.shop.requestsTo("POST /v1/auth/order/");
        QCOMPARE(orders.size(), 1);
        QVERIFY2(orders[0].startsWith(endpoint), orders[0].left(60).constData());
        QCOMPARE(ScriptedShop::bodyOf(orders[0]),
                 (Json{{"platform", "MacOS"}, {"product_id", "3"}, {"pay_type", toStd(payType)}}));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://pay.example.test/checkout/7")});
    }

    // A second press while a purchase is under way (the methods still loading) orders nothing.
    void pressingBuyTwiceOrdersOnce() {
        ShopClient client;
        client.start();
        QVERIFY(loaded(*client.page));
        BrowserStandIn browser;
        QSignalSpy confirmation(client.page.get(), &VipPageController::confirmationRequested);
        QSignalSpy dialogs(client.page.get(), &VipPageController::methodDialogRequested);
        connect(client.page.get(), &VipPageController::methodDialogRequested, this,
                [&] { client.page->answerMethod(QStringLiteral("OALIPAY")); });
        client.page->buy();
        client.page->buy();
        QVERIFY(confirmation.wait());
        spin(300); // a second flow would have asked and ordered by now
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(client.shop.requestsTo("POST /v1/auth/order/").size(), 1);
    }

    // The payment address is the server's: only https (or http on this machine) is handed to
    // the system; anything else is the failure toast, and nothing is opened or confirmed.
    void paymentAddressRule_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("plain http elsewhere") << "http://example.com/" << false;
        QTest::newRow("https with a user") << "https://user@pay.example.test/" << false;
        QTest::newRow("custom scheme") << "weixin://pay?x=1" << false;
        QTest::newRow("no address") << "" << false;
        QTest::newRow("https") << "https://pay.example.test/checkout/7" << true;
        QTest::newRow("http on loopback") << "http://127.0.0.1:8080/pay/ab" << true;
        QTest::newRow("http on localhost") << "http://localhost/pay/ab" << true;
        QTest::newRow("http on IPv6 loopback") << "http://[::1]:8080/pay/ab" << true;
    }
    void paymentAddressRule() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        ShopClient client;
        client.shop.orderAddress = address;
        client.start();
        QVERIFY(loaded(*client.page));
        BrowserStandIn browser;
        Toasts toasts;
        LogCapture log;
        QSignalSpy confirmation(client.page.get(), &VipPageController::confirmationRequested);
        connect(client.page.get(), &VipPageController::methodDialogRequested, this,
                [&] { client.page->answerMethod("OWECHATPAY"); });
        const qsizetype loads = client.shop.requestsTo("GET /v2/products").size();
        client.page->buy();
        // every flow ends by loading the offer again
        QVERIFY(spinUntil([&] { return client.shop.requestsTo("GET /v2/products").size() > loads; }));
        if (opened) {
            QCOMPARE(browser.opened, QList<QUrl>{QUrl(address)});
            QCOMPARE(confirmation.count(), 1);
            QVERIFY(toasts.texts.isEmpty());
        } else {
            QVERIFY(browser.opened.isEmpty());
            QCOMPARE(confirmation.count(), 0);
            QCOMPARE(toasts.texts, QStringList{"Payment failed, please contact support"});
            QVERIFY(log.contains("payment address refused"));
        }
    }

    // "Paid, Confirm" queries the order every time: not paid keeps the dialog open with its
    // toast; paid closes it (and the page), fetches the profile again and raises the notice; an
    // error closes the dialog only.
    void confirmation() {
        ShopClient client;
        client.start();
        QVERIFY(loaded(*client.page));
        VipPageController& page = *client.page;
        BrowserStandIn browser;
        Toasts toasts;
        QSignalSpy confirmationAsked(&page, &VipPageController::confirmationRequested);
        QSignalSpy finished(&page, &VipPageController::confirmationFinished);
        connect(&page, &VipPageController::methodDialogRequested, this,
                [&] { page.answerMethod("OALIPAY"); });
        page.buy();
        QVERIFY(confirmationAsked.wait());

        for (int i = 1; i <= 2; ++i) {
            page.confirmPaid();
            QVERIFY(spinUntil([&] { return toasts.texts.size() == i; }));
            QCOMPARE(toasts.texts.last(),
                     "Payment not successful yet. If you have questions, please contact support");
            QCOMPARE(client.shop.requestsTo("GET /v1/auth/order/7 ").size(), i);
        }
        QCOMPARE(finished.count(), 0);

        AppNotificationController& notices = Services::find<AppNotificationController>();
        QSignalSpy signedIn(&Services::find<AccountFlow>(), &AccountFlow::accountChanged);
        client.shop.orderStatus = "PAID";
        client.shop.vip = 1;
        page.confirmPaid();
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().value(0).toBool(), true);
        QCOMPARE(toasts.texts.last(), "Payment successful, go speed up");
        QVERIFY(notices.showOpenVip());
        QCOMPARE(session().userInfo().is_vip, 1);
        QCOMPARE(signedIn.count(), 1);
        // the sign-in signal reloads the offer
        QVERIFY(spinUntil([&] { return client.shop.requestsTo("GET /v2/products").size() >= 3; }));

        client.shop.orderStatus = "";
        page.confirmPaid();
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().value(0).toBool(), false);
        QCOMPARE(toasts.texts.last(), "Order error, please contact support");
    }

    // The page in every language against the reference backend: the offer, the method dialog
    // and the confirmation, drawn and saved. Opened from the membership badge it has its back
    // button, which returns to the home page.
    void pageInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "zh", "ru", "vi"})
            QTest::newRow(language) << QString(language);
    }
    void pageInEveryLanguage() {
        QFETCH(QString, language);
        CleanProfile profile;
        Backend backend({"--demo-payments"});
        QVERIFY2(backend.started(), qPrintable(backend.log()));
        backend.useForClient();
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true));
        UiHarness ui;
        ui.setLanguage(language);
        UiHarness::startServices();
        QSignalSpy signedIn(&Services::find<AccountFlow>(), &AccountFlow::accountChanged);
        QVERIFY(ui.loadMain());
        // the device login fully in force: its sign-in signal would reload the offer under the test
        QVERIFY(spinUntil([&] { return session().isDeviceAccount() && signedIn.count() > 0; }));
        QVERIFY(spinUntil([&] { return ui.find("homePage")->property("firstFrameSeen").toBool(); }));

        QVERIFY(press(ui, "vipButton"));
        QVERIFY(spinUntil([&] { return topPage(ui, "vipPage") && topPage(ui, "vipPage")->x() == 0; }));
        QVERIFY(spinUntil([&] { return item(ui, "productCard2") != nullptr; }));
        QVERIFY(!item(ui, "productCard3"));
        QVERIFY(ui.find("vipBackButton")->property("visible").toBool());
        QVERIFY(press(ui, "productCard1"));
        QCOMPARE(item(ui, "buyPrice")->property("text").toString(), "¥79.90");
        spin(500); // the cards' change of look
        closeNotices(ui);
        QVERIFY(QFile::exists(ui.screenshot("vip")));
        // the privileges and the statement further down
        auto* scroller = qobject_cast<QQuickItem*>(item(ui, "vipScroller"));
        QVERIFY(scroller);
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QVERIFY(item(ui, "legalLinks")->property("text").toString().contains("href=\"2\""));
        QVERIFY(QFile::exists(ui.screenshot("vip-statement")));
        scroller->setProperty("contentY", 0);

        BrowserStandIn browser;
        QVERIFY(press(ui, "buyButton"));
        QVERIFY(spinUntil([&] { return popupOpen(ui, "payTypeDialog"); }));
        QVERIFY(item(ui, "payMethod_apple_pay") && item(ui, "payMethod_alipay_cn"));
        QVERIFY(press(ui, "payMethod_OALIPAY"));
        spin(400);
        closeNotices(ui);
        QVERIFY(QFile::exists(ui.screenshot("vip-methods")));
        QVERIFY(press(ui, "payTypeConfirm"));
        QVERIFY(spinUntil([&] { return popupOpen(ui, "paymentConfirmDialog"); }));
        QCOMPARE(browser.opened.size(), 1);
        spin(300);
        closeNotices(ui);
        QVERIFY(QFile::exists(ui.screenshot("vip-confirmation")));
        QVERIFY(press(ui, "paymentConfirmCancel"));
        QVERIFY(spinUntil([&] { return !popupOpen(ui, "paymentConfirmDialog"); }));
        QVERIFY(topPage(ui, "vipPage"));

        // Clicking outside the method dialog ends the flow (which loads the offer again) without
        // an order.
        auto productLoads = [&] { return backend.log().count("GET /api/v2/products"); };
        QVERIFY(press(ui, "buyButton"));
        QVERIFY(spinUntil([&] { return popupOpen(ui, "payTypeDialog"); }));
        const qsizetype loads = productLoads();
        QMetaObject::invokeMethod(ui.find("payTypeDialog"), "close");
        QVERIFY(spinUntil([&] { return !popupOpen(ui, "payTypeDialog"); }));
        QVERIFY(spinUntil([&] { return productLoads() > loads; }));
        QCOMPARE(backend.log().count("POST /api/v1/auth/order/"), 1);
        QCOMPARE(browser.opened.size(), 1);
        QVERIFY(!popupOpen(ui, "paymentConfirmDialog"));

        QVERIFY(press(ui, "vipBackButton"));
        QVERIFY(spinUntil([&] { return topPage(ui, "homePage") != nullptr; }));
    }

    // The terminal's shop on the page's path: the offered products, a purchase that opens the
    // payment page, and the confirmation that exits 0 only once the order is paid.
    void terminalCommands() {
        CleanProfile profile;
        Backend backend({"--demo-payments"});
        QVERIFY2(backend.started(), qPrintable(backend.log()));
        backend.useForClient();
        UiHarness::startServices();
        QVERIFY(spinUntil([] { return session().isDeviceAccount(); }));
        auto run = [](const QStringList& args) { return QCoro::waitFor(ControlServer::run(args)); };

        ControlServer::Reply reply = run({"products"});
        QCOMPARE(reply.exitCode, 0);
        QCOMPARE(reply.lines,
                 (QStringList{"1  1  Month  ¥29.90", "2  2  Quarter  ¥79.90", "3  3  Year  ¥259.90"}));

        for (const QStringList& wrong : {QStringList{"buy", "4"}, QStringList{"buy", "x"},
                                         QStringList{"buy", "1", "NOPE"}, QStringList{"order", "../user"}}) {
            reply = run(wrong);
            QVERIFY2(reply.exitCode == 2, qPrintable(wrong.join(' ') + ": " + reply.lines.join('|')));
        }

        BrowserStandIn platform;
        reply = run({"buy", "2", "OALIPAY"});
        QCOMPARE(reply.exitCode, 0);
        QCOMPARE(platform.opened.size(), 1);
        const QString address = platform.opened.first().toString();
        QVERIFY2(reply.lines.value(0).startsWith("order: ") && reply.lines.value(1).contains(address),
                 qPrintable(reply.lines.join('|')));
        const QString orderId = reply.lines.value(0).mid(7);

        reply = run({"order", orderId});
        QCOMPARE(reply.exitCode, 1);
        QCOMPARE(reply.lines,
                 QStringList{"Payment not successful yet. If you have questions, please contact support"});

        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* paid = nam.post(QNetworkRequest(QUrl(address)), QByteArray());
        QVERIFY(spinUntil([&] { return paid->isFinished(); }));
        QCOMPARE(paid->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        paid->deleteLater();

        reply = run({"order", orderId});
        QCOMPARE(reply.exitCode, 0);
        QCOMPARE(reply.lines, QStringList{"Payment successful, go speed up"});
        QCOMPARE(session().userInfo().is_vip, 1);
    }

    // One purchase as a user makes it: the order through the page's path, the payment page the
    // client hands to the platform loaded in a real browser, "Pay" clicked there, then "Paid,
    // Confirm": the toast, the notice, the page gone, and a member whose configuration now
    // carries the upstream credentials.
    void purchaseEndToEndInABrowser() {
        if (HeadlessBrowser::executable().isEmpty())
            QSKIP("chromium is not installed (scripts/setup installs it)");
        CleanProfile profile;
        QTemporaryDir dir;
        QFile upstreams(dir.filePath("upstreams.json"));
        QVERIFY(upstreams.open(QIODevice::WriteOnly));
        upstreams.write(R"({"HK": [{"server": "127.0.0.1", "server_port": 18388, "method": "aes-256-gcm",
                                    "password": "hk-upstream-secret"}]})");
        upstreams.close();
        Backend backend({"--demo-payments", "--upstreams", upstreams.fileName()});
        QVERIFY2(backend.started(), qPrintable(backend.log()));
        backend.useForClient();
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true));
        UiHarness ui;
        QVERIFY(ui.loadMain());
        QVERIFY(spinUntil([] { return session().isDeviceAccount(); }));
        QVERIFY(spinUntil([&] { return ui.find("homePage")->property("firstFrameSeen").toBool(); }));
        QCOMPARE(session().userInfo().is_vip.value_or(0), 0);
        auto hkPassword = [] {
            const BaseResponse answer = QCoro::waitFor(ProxyRequest::getConfigs(
                Json{{"is_from_cn", false}, {"platform", "macos"}, {"is_list_mode", false}}));
            const Json config =
                Json::parse(toStd(ConfigCipher::decryptAES(toQ(answer.data.value("encrypted", "")),
                                                           toQ(answer.data.value("iv", "")))),
                            nullptr, false);
            if (!config.is_object())
                return QString("unreadable");
            for (const Json& o : config["outbounds"])
                if (o["tag"] == "HK-01")
                    return toQ(o.value("password", ""));
            return QString("missing");
        };
        QCOMPARE(hkPassword(), "");

        // a non-member's connect opens the page without the back button
        emit ConnectionButtonController::instance()->vipPageRequested();
        QVERIFY(spinUntil([&] { return topPage(ui, "vipPage") && topPage(ui, "vipPage")->x() == 0; }));
        QVERIFY(!topPage(ui, "vipPage")->property("showBack").toBool());
        QVERIFY(spinUntil([&] { return item(ui, "productCard0") != nullptr; }));

        BrowserStandIn platform;
        Toasts toasts;
        QVERIFY(press(ui, "buyButton"));
        QVERIFY(spinUntil([&] { return popupOpen(ui, "payTypeDialog"); }));
        QVERIFY(press(ui, "payMethod_OWECHATPAY"));
        QVERIFY(press(ui, "payTypeConfirm"));
        QVERIFY(spinUntil([&] { return popupOpen(ui, "paymentConfirmDialog"); }));
        QCOMPARE(platform.opened.size(), 1);
        const QString address = platform.opened.first().toString();
        QVERIFY2(address.startsWith(backend.base() + "/pay/"), qPrintable(address));

        // Before paying, the confirmation says so and stays.
        QVERIFY(press(ui, "paymentConfirmPaid"));
        QVERIFY(spinUntil([&] { return !toasts.texts.isEmpty(); }));
        QCOMPARE(toasts.texts.last(),
                 "Payment not successful yet. If you have questions, please contact support");
        QVERIFY(popupOpen(ui, "paymentConfirmDialog"));

        HeadlessBrowser browser;
        QVERIFY(browser.start());
        QVERIFY(browser.open(address));
        QVERIFY2(browser.text().contains("Month Card") && browser.text().contains("29.90"),
                 qPrintable(browser.text()));
        QVERIFY(browser.click("form button"));
        QVERIFY2(spinUntil([&] { return browser.text().contains("is paid"); }), qPrintable(browser.text()));

        closeNotices(ui); // the home page shows one notice at a time: the not-a-member one goes first
        QSignalSpy granted(&Services::find<AppNotificationController>(),
                           &AppNotificationController::showOpenVipChanged);
        QVERIFY(press(ui, "paymentConfirmPaid"));
        QVERIFY(spinUntil([&] { return toasts.texts.size() == 2; }));
        QCOMPARE(toasts.texts.last(), "Payment successful, go speed up");
        QVERIFY(spinUntil([&] { return !popupOpen(ui, "paymentConfirmDialog") && topPage(ui, "homePage"); }));
        QVERIFY(granted.count() > 0);
        QVERIFY(spinUntil([&] { return popupOpen(ui, "membershipGrantedNotice"); }));
        QCOMPARE(session().userInfo().is_vip, 1);
        QCOMPARE(hkPassword(), "hk-upstream-secret");
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto english = AppLocalizations::lookupAppLocalizations("en");
    QCoreApplication::installTranslator(english.get());
    ShopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shop.moc"
