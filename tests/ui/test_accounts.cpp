// The account pages against the reference backend: the sign-in form in its three modes, the
// binding page, the account menu with its card, sign-out and account deletion; drawn in four
// languages with screenshots.
#include "AccountFormController.h"
#include "ConnectionButtonController.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "account/UserController.h"
#include "api/ApiClient.h"
#include "api/Requests.h"
#include "connection/ConnectionController.h"
#include "flows/AccountFlow.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/ConfigCipher.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QQuickItem>
#include <QSignalSpy>

using namespace testsupport;

namespace {

// Drives the client's own window and services against a local server and checks what the user, the
// session and the server see. Most tests build an AccountsClient, which starts a backend, points
// the client at it and waits for the device login. Items are then found by object name and pressed
// or filled in, and the outcome is awaited with spinUntil, since requests and page changes finish
// in the event loop. Results are read from the session, the pages, the toasts, the recorded runner
// calls or the backend's outbox files. The reset test works on a form controller without a window,
// and the deletion test prepares a stored login before its window opens.
UserController& session() {
    return Services::find<UserController>();
}

// The page on top of the stack, when it is the one named.
QQuickItem* topPage(UiHarness& ui, const QString& name) {
    // Null while the window is not loaded or another page is on top, so callers also use it to
    // wait until a page has been left.
    QObject* root = ui.find("appRoot");
    if (!root)
        return nullptr;
    auto* stack = root->property("stack").value<QQuickItem*>();
    auto* top = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    return top && top->objectName() == name ? top : nullptr;
}

// A page becomes the current item while it may still be sliding in. Requiring its entered flag and
// x at 0 makes sure that positions measured or drawn afterwards are the final ones.
bool pageSettled(UiHarness& ui, const QString& name) {
    QQuickItem* page = topPage(ui, name);
    return page && page->property("entered").toBool() && page->x() == 0;
}

// Presses a visible button: what its click does (synthetic mouse clicks do not reliably reach
// the buttons of the offscreen window).
bool press(UiHarness& ui, const QString& name) {
    auto* item = qobject_cast<QQuickItem*>(ui.find(name));
    // A hidden or disabled button counts as a failed press, so a QVERIFY around press also proves
    // that the user could have used it.
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    // Emits the button's own signal by name; handlers in this thread have run by the time it
    // returns, but whatever they start asynchronously still has to be awaited.
    return QMetaObject::invokeMethod(item, "clicked");
}

// Replaces the whole text through the property, without key events, so typing twice into a field
// leaves only the second text.
void type(UiHarness& ui, const QString& field, const QString& text) {
    QObject* item = ui.find(field);
    QVERIFY2(item, qPrintable(field));
    // The code field is a wrapper; the text belongs to the input inside it.
    if (field == "codeField")
        item = item->findChild<QObject*>("codeInput");
    item->setProperty("text", text);
}

// Every visible text of the page is drawn whole and fits its room: nothing cut off.
void verifyTextsFit(QQuickItem* page) {
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        // Leaves out the whole subtree: children of a hidden or fully transparent item cannot be
        // seen either.
        if (!item->isVisible() || item->opacity() == 0)
            return;
        // Texts are recognised by the prefix of their class name, which also matches types derived
        // in QML. Input fields share that prefix and are excluded, as their content may scroll
        // inside them.
        const QByteArray kind = item->metaObject()->className();
        if (kind.startsWith("QQuickText") && !kind.startsWith("QQuickTextField") &&
            !kind.startsWith("QQuickTextInput")) {
            const QString text = item->property("text").toString();
            QVERIFY2(!item->property("truncated").toBool(), qPrintable("elided: " + text));
            // One pixel is allowed for rounding. A text that wraps is exempt from the width
            // comparison, since a wrapMode of 0 means no wrapping.
            QVERIFY2(item->property("contentWidth").toReal() <= item->width() + 1 ||
                         item->property("wrapMode").toInt() != 0,
                     qPrintable("wider than its room: " + text));
            // Scene coordinates are compared with the page's width, so the page must have come to
            // rest at the left edge; a page still sliding would report its texts as off the page.
            // Only the left and right edges are checked.
            const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(rect.left() >= -1 && rect.right() <= page->width() + 1,
                     qPrintable("off the page: " + text));
        }
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(page);
}

// Closes the notices the home page may have raised over everything (a new device account is not
// a member), so that the pages themselves are drawn.
void closeNotices(UiHarness& ui) {
    // Each notice may or may not be up, so an absent or invisible one is passed over.
    for (const char* name : {"membershipExpiredNotice", "trialNotice", "welcomeNotice"}) {
        QObject* notice = ui.find(name);
        if (notice && notice->property("visible").toBool()) {
            QMetaObject::invokeMethod(notice, "close");
            // Waits until the notice can no longer be found, so it is gone before the next
            // screenshot is taken.
            spinUntil([&] { return !ui.find(name); });
        }
    }
}

// A registered e-mail account on the backend (code from --fixed-code).
void registerOnBackend(const QString& email, const QString& password) {
    // The code is requested and the answer awaited before registering, so the backend has issued
    // it by the time it is used.
    QCoro::waitFor(UserRequest::sendDeviceCode(Json{{"email", toStd(email)}}));
    // The password is sent as its digest. loginOnBackend must build account_key the same way, or
    // the account made here could not be signed in to.
    const Json body = {{"account", toStd(email)},
                       {"account_key", toStd(ConfigCipher::passwordDigest(password))},
                       {"account_type", "email"},
                       {"code", "111111"}};
    QCOMPARE(QCoro::waitFor(UserRequest::registerAccount(body)).code, 0);
}

// Asks the backend directly and leaves the session alone. Callers either pass the data on to
// setLogin or cacheLoginInfo, or use only the code to learn whether the account exists: 0 when it
// can sign in, 1404 after deletion.
BaseResponse loginOnBackend(const QString& email, const QString& password) {
    const Json body = {{"account", toStd(email)},
                       {"account_key", toStd(ConfigCipher::passwordDigest(password))},
                       {"account_type", "email"}};
    return QCoro::waitFor(UserRequest::login(body));
}

// Collects toast texts in the order they are raised, from construction on, so it is created before
// the action whose toast is checked.
struct Toasts {
    QStringList texts;
    Toasts() {
        QObject::connect(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested,
                         &LoadingOverlay::instance(),
                         [this](LoadingOverlay::Kind, const QString& text) { texts << text; });
    }
};

// A client on the reference backend, signed in with its device account, window open.
struct AccountsClient {
    // Members are destroyed in reverse order: the window goes first, then the backend it talks to,
    // then the profile.
    CleanProfile profile;
    Backend backend;
    UiHarness ui;
    explicit AccountsClient(const QString& language = "en", const QStringList& backendArgs = {})
        : backend(QStringList{"--fixed-code", "111111"} + backendArgs) {
        // The server address and the stored answers have to be in place before the services start
        // and the window loads, or the client would start with other settings.
        backend.useForClient();
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true)); // no notice over the pages
        ui.setLanguage(language);
        UiHarness::startServices();
        // The spy needs the registered AccountFlow, so it comes after startServices, and it is set
        // up before loadMain so that the first accountChanged cannot be missed.
        QSignalSpy signedIn(&Services::find<AccountFlow>(), &AccountFlow::accountChanged);
        ui.loadMain();
        // the device login fully in force (a login ends a running connection a second later)
        spinUntil([&] { return session().isDeviceAccount() && signedIn.count() > 0; });
        // presses reach the page once it has drawn
        spinUntil([this] {
            // The page may not exist yet on the first rounds, hence the check before its property
            // is read.
            return ui.find("homePage") && ui.find("homePage")->property("firstFrameSeen").toBool();
        });
    }
};

} // namespace

// Each test holds its profile and its server or client as locals, so they end with the slot.
// Environment variables and the tick interval belong to the whole process and outlive it, which is
// why init puts them back.
class AccountsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. The reset test leaves ORVANE_API_BASE set and the
    // tick at 20, and without this the tests after it would inherit both.
    void init() {
        for (const char* name : {"ORVANE_API_BASE", "ORVANE_HOST_FILE_URL", "ORVANE_TRACE_URL"})
            qunsetenv(name);
        AccountFormController::setTickInterval(1000);
    }

    // Every account page in every language: drawn, nothing cut off, saved as a screenshot.
    void pagesInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "zh", "ru", "vi"})
            QTest::newRow(language) << QString(language);
    }
    void pagesInEveryLanguage() {
        QFETCH(QString, language);
        AccountsClient client(language);
        UiHarness& ui = client.ui;
        QVERIFY2(client.backend.started(), qPrintable(client.backend.log()));
        QVERIFY(session().isDeviceAccount());

        // the account menu of a device account: "Login", no deletion entry
        QVERIFY(press(ui, "mineButton"));
        // The entrance of the page is awaited by its position, the card's own animation by the
        // fixed wait that follows.
        QVERIFY(spinUntil([&] { return topPage(ui, "minePage") && topPage(ui, "minePage")->x() == 0; }));
        spin(900); // the card's entrance
        // The entry exists for a device account too and is merely hidden, so its property can be
        // read here and awaited later.
        QVERIFY(!ui.find("deleteAccountEntry")->property("visible").toBool());
        closeNotices(ui);
        verifyTextsFit(topPage(ui, "minePage"));
        QVERIFY(QFile::exists(ui.screenshot("mine-device")));

        // the binding page from "Multi-Login"
        QVERIFY(press(ui, "multiLoginEntry"));
        QVERIFY(spinUntil([&] { return pageSettled(ui, "bindPage"); }));
        closeNotices(ui);
        verifyTextsFit(topPage(ui, "bindPage"));
        QVERIFY(QFile::exists(ui.screenshot("bind")));
        QVERIFY(press(ui, "bindBackButton"));
        QVERIFY(spinUntil([&] { return topPage(ui, "minePage") != nullptr; }));

        // the sign-in page from the card's "Login", in each mode
        QVERIFY(press(ui, "accountActionButton"));
        QVERIFY(spinUntil([&] { return pageSettled(ui, "loginPage"); }));
        const QStringList shots{"login-signin", "login-register", "login-reset"};
        // The index is both the mode set on the form and the position in shots, so the order of
        // the names decides which file each mode is saved under.
        for (int mode = 0; mode < 3; ++mode) {
            topPage(ui, "loginPage")->property("form").value<QObject*>()->setProperty("mode", mode);
            // Gives the bindings and the layout a moment to follow the new mode before the texts
            // are measured.
            spin(50);
            closeNotices(ui);
            verifyTextsFit(topPage(ui, "loginPage"));
            QVERIFY(QFile::exists(ui.screenshot(shots[mode])));
        }
        QVERIFY(press(ui, "loginBackButton"));
        QVERIFY(spinUntil([&] { return topPage(ui, "minePage") != nullptr; }));

        // an e-mail member: "Logout", the end date, the deletion entry
        registerOnBackend("member@example.test", "pw");
        const BaseResponse login = loginOnBackend("member@example.test", "pw");
        QCOMPARE(login.code, 0);
        // The login is put into the session from outside the pages, with the account menu already
        // open, so this also shows that the menu updates itself.
        QCoro::waitFor(session().setLogin(LoginInfo::fromJson(login.data)));
        // A changed copy of the profile is put back into the session. The membership exists only
        // there; the backend is not told of it.
        UserInfo member = session().userInfo();
        member.is_vip = 1;
        member.expiration_at = QDateTime(QDate(2031, 1, 2), QTime(3, 4, 5), Qt::UTC);
        session().setUserInfo(member);
        QVERIFY(spinUntil([&] { return ui.find("deleteAccountEntry")->property("visible").toBool(); }));
        QVERIFY(spinUntil([&] { return topPage(ui, "minePage") && topPage(ui, "minePage")->x() == 0; }));
        // The expected text is converted to local time in the same way, so the check holds in
        // whatever zone the machine runs.
        QCOMPARE(ui.find("membershipText")->property("text").toString(),
                 member.expiration_at->toLocalTime().toString("yyyy-MM-dd HH:mm:ss"));
        closeNotices(ui);
        verifyTextsFit(topPage(ui, "minePage"));
        QVERIFY(QFile::exists(ui.screenshot("mine-email-member")));
    }

    // The connection button while signed out opens the sign-in page; registering there signs
    // in at once and closes the page. Switching modes keeps what was typed.
    void registerSignsInAndClosesThePage() {
        AccountsClient client;
        UiHarness& ui = client.ui;
        Toasts toasts;
        // Emits the signal that asks for the page directly, without going through the button's own
        // decision.
        emit ConnectionButtonController::instance()->loginPageRequested();
        QVERIFY(spinUntil([&] { return pageSettled(ui, "loginPage"); }));
        type(ui, "emailField", "new@example.test");
        type(ui, "passwordField", "secret 1");
        QVERIFY(press(ui, "switchModeButton")); // to "Register"
        QCOMPARE(ui.find("emailField")->property("text").toString(), "new@example.test");
        QCOMPARE(ui.find("passwordField")->property("text").toString(), "secret 1");
        QVERIFY(ui.find("confirmationField")->property("visible").toBool());
        type(ui, "confirmationField", "secret 2");
        type(ui, "codeField", "111111");
        QVERIFY(press(ui, "submitButton"));
        // Looks at the first toast, so nothing may have been announced before the refusal.
        QCOMPARE(toasts.texts.value(0), "Password mismatch");
        // The backend leaves a file named after the address when it issues a code. Its absence
        // shows that neither the change of mode nor the refused form asked for one.
        QVERIFY(!QFile::exists(client.backend.dataDir() + "/data/outbox/new@example.test.txt"));

        // The code typed earlier stays in its field and is still right, because this backend
        // always issues 111111; only the confirmation needs correcting.
        QVERIFY(press(ui, "sendCodeButton"));
        QVERIFY(spinUntil(
            [&] { return QFile::exists(client.backend.dataDir() + "/data/outbox/new@example.test.txt"); }));
        type(ui, "confirmationField", "secret 1");
        // Kept for comparison: the new account must come with a token of its own, unlike binding,
        // which keeps the old one.
        const QString deviceToken = session().token();
        QVERIFY(press(ui, "submitButton"));
        QVERIFY(spinUntil([&] { return session().isEmailAccount() && session().token() != deviceToken; }));
        // Both halves are needed: the sign-in page has closed, and the home page is what lies
        // beneath it.
        QVERIFY(spinUntil([&] { return !topPage(ui, "loginPage") && topPage(ui, "homePage"); }));
        QVERIFY(toasts.texts.contains("Logged in"));
        QCOMPARE(session().login().account, "new@example.test");
    }

    // Reset sends the new password's digest under "account_key", then signs in with it; the code
    // countdown ticks down once per (shortened) second, ignores taps meanwhile, and ends on the word.
    void resetAndCountdownOnTheWire() {
        CleanProfile profile;
        ScriptedServer server;
        // Requests are told apart by the start of their request line. The fallback answers success
        // without data, which is enough for the code and reset requests.
        server.respond([](const QByteArray& request) -> std::optional<QByteArray> {
            if (request.startsWith("POST /v1/login"))
                return ScriptedServer::answer(200, "application/json",
                                              R"({"code":0,"data":{"token":"tok-email-0000000001"}})");
            if (request.startsWith("GET /v1/auth/user"))
                return ScriptedServer::answer(200, "application/json", R"({"code":0,"data":{"id":"5"}})");
            return ScriptedServer::answer(200, "application/json", R"({"code":0})");
        });
        // Set before the services start, so that the client takes the scripted server as its base
        // address.
        qputenv("ORVANE_API_BASE", server.base().toUtf8());
        UiHarness::startServices();
        // Shortened before the form exists: 60 ticks of 20 ms take a little over a second instead
        // of a minute.
        AccountFormController::setTickInterval(20);
        AccountFormController form;
        form.setMode(int(AccountActions::Mode::Reset));
        QSignalSpy finished(&form, &AccountFormController::finished);
        QStringList shown;
        connect(&form, &AccountFormController::countdownChanged, this,
                [&] { shown << form.codeButtonNumber(); });

        form.sendCode("old@example.test");
        form.sendCode("old@example.test"); // during the countdown: nothing
        // The numbers 59 down to 0 make 60 entries by themselves. Asking for more than 60 together
        // with an empty number makes sure the countdown has run out, and is not merely seen before
        // it began.
        QVERIFY(spinUntil([&] { return shown.size() > 60 && form.codeButtonNumber().isEmpty(); }));
        QVERIFY(shown.contains("59") && shown.contains("0"));
        // The counter is back at its full value, ready for another code.
        QCOMPARE(form.countdown(), 60);
        auto codeRequests = [&] {
            const QList<QByteArray> requests = server.requests();
            return std::count_if(requests.begin(), requests.end(),
                                 [](const QByteArray& r) { return r.startsWith("POST /v1/device_code"); });
        };
        // Two calls to sendCode, one request: the second was dropped during the countdown and not
        // sent after it.
        QCOMPARE(codeRequests(), 1);

        const auto outcome =
            QCoro::waitFor(form.submitForm("old@example.test", "424242", "n3w pass", "n3w pass"));
        QVERIFY(outcome.ok);
        QCOMPARE(finished.count(), 1);
        const QString digest = ConfigCipher::passwordDigest("n3w pass");
        const QList<QByteArray> requests = server.requests();
        const auto forget = std::find_if(requests.begin(), requests.end(),
                                         [](const QByteArray& r) { return r.startsWith("POST /v1/forget"); });
        QVERIFY(forget != requests.end());
        // The JSON body starts after the blank line that ends the headers, four bytes past the
        // place where the "\r\n\r\n" was found.
        const Json body = Json::parse(forget->mid(forget->indexOf("\r\n\r\n") + 4).toStdString());
        QCOMPARE(toQ(body["account_key"].get<std::string>()), digest);
        QCOMPARE(toQ(body["code"].get<std::string>()), "424242");
        // The search starts at the reset request, so a login is only found if it was sent after
        // it.
        const auto login = std::find_if(forget, requests.end(),
                                        [](const QByteArray& r) { return r.startsWith("POST /v1/login"); });
        QVERIFY(login != requests.end());
        QVERIFY(login->contains(digest.toUtf8()));
        // The plain password must appear in no request, whichever endpoint it went to.
        for (const QByteArray& request : requests)
            QVERIFY(!request.contains("n3w pass"));
        QVERIFY(spinUntil([] { return session().isEmailAccount(); }));
    }

    // Binding turns the device account into an e-mail account with the same token: the stored
    // record says so, the card offers "Logout" and the menu "Delete Account".
    void bindingMakesAnEmailAccount() {
        AccountsClient client;
        UiHarness& ui = client.ui;
        // Taken before binding, because the test turns on the token staying the same while the
        // kind of account changes.
        const QString token = session().token();
        QVERIFY(press(ui, "mineButton"));
        QVERIFY(spinUntil([&] { return topPage(ui, "minePage") != nullptr; }));
        QVERIFY(press(ui, "multiLoginEntry"));
        QVERIFY(spinUntil([&] { return pageSettled(ui, "bindPage"); }));
        type(ui, "emailField", "bound@example.test");
        QVERIFY(press(ui, "sendCodeButton"));
        type(ui, "codeField", "111111");
        type(ui, "passwordField", "pw");
        type(ui, "confirmationField", "pw");
        // The form is sent only once the outbox file shows that the code has been issued;
        // otherwise the binding could reach the backend first.
        QVERIFY(spinUntil(
            [&] { return QFile::exists(client.backend.dataDir() + "/data/outbox/bound@example.test.txt"); }));
        QVERIFY(press(ui, "submitButton"));
        QVERIFY(spinUntil([&] { return topPage(ui, "minePage") != nullptr; }));
        QVERIFY(session().isEmailAccount());
        QCOMPARE(session().token(), token);
        // Read back from storage and not from the session, so the change would also be there at
        // the next start.
        QCOMPARE(QCoro::waitFor(StoredChoices::getLoginInfo()).is_login_uid, false);
        QVERIFY(spinUntil([&] { return ui.find("deleteAccountEntry")->property("visible").toBool(); }));
        QCOMPARE(ui.find("accountActionButton")->property("text").toString(), "Logout");
        // A direct login proves that the backend knows the address and password as well, and not
        // just the client.
        QCOMPARE(loginOnBackend("bound@example.test", "pw").code, 0);
    }

    // Signing out from the card: the question first (cancelling changes nothing), then the core
    // stops and a new device account signs in.
    void signOutFromTheCard() {
        AccountsClient client("en", {"--trial-minutes", "60"}); // a member: the connection may stay up
        UiHarness& ui = client.ui;
        registerOnBackend("out@example.test", "pw");
        const BaseResponse login = loginOnBackend("out@example.test", "pw");
        // Created after the client's start, so its count covers only the login that follows and
        // not the device login before it.
        QSignalSpy signedIn(&Services::find<AccountFlow>(), &AccountFlow::accountChanged);
        QCoro::waitFor(session().setLogin(LoginInfo::fromJson(login.data)));
        QVERIFY(spinUntil([&] { return signedIn.count() > 0; })); // a login ends a running connection first
        // Connecting has to wait for the login above; started earlier, the connection would be
        // ended by it.
        setConnected(true);
        auto connected = [] {
            return Services::find<ConnectionController>().state() == ConnectionController::State::Started;
        };
        QVERIFY(spinUntil(connected));
        QVERIFY(press(ui, "mineButton"));
        QVERIFY(spinUntil([&] { return topPage(ui, "minePage") != nullptr; }));
        QVERIFY(spinUntil(
            [&] { return ui.find("accountActionButton")->property("text").toString() == "Logout"; }));
        spin(900);

        QVERIFY(press(ui, "accountActionButton"));
        QVERIFY(spinUntil([&] { return ui.find("logoutDialog")->property("opened").toBool(); }));
        QVERIFY(press(ui, "logoutDialogCancel"));
        QVERIFY(spinUntil([&] { return !ui.find("logoutDialog")->property("visible").toBool(); }));
        QVERIFY(session().isEmailAccount());
        // On failure the message lists the recorded runner calls and the membership flag, with -1
        // for a missing flag, to show what took the connection down.
        QVERIFY2(connected(), qPrintable(runnerLog().calls.join(", ") + " vip=" +
                                         QString::number(session().userInfo().is_vip.value_or(-1))));

        // Earlier steps may have recorded a "stop" too. With the list emptied, the one found below
        // can only come from signing out.
        runnerLog().calls.clear();
        QVERIFY(press(ui, "accountActionButton"));
        QVERIFY(spinUntil([&] { return ui.find("logoutDialog")->property("opened").toBool(); }));
        QObject* dialog = ui.find("logoutDialog");
        // The title is expected in Chinese although this client runs in English.
        QCOMPARE(dialog->property("title").toString(), "提示!");
        QVERIFY(press(ui, "logoutDialogConfirm"));
        QVERIFY(spinUntil([] { return session().isDeviceAccount(); }));
        // Checked without waiting: by the time the device account is signed in, the connection
        // must already be down.
        QCOMPARE(Services::find<ConnectionController>().state(), ConnectionController::State::Stopped);
        QVERIFY(runnerLog().calls.contains("stop"));
        QCOMPARE(ui.find("accountActionButton")->property("text").toString(), "Login");
    }

    // Deleting an e-mail account: the backend deletes it and a new device account follows; a
    // backend that refuses leaves everything as it was and its words are shown.
    void deleteAccount_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("deleted") << false;
        QTest::newRow("refused") << true;
    }
    void deleteAccount() {
        QFETCH(bool, refused);
        CleanProfile profile;
        Backend backend({"--fixed-code", "111111"});
        // a server that refuses the deletion and answers everything else plainly
        ScriptedServer refusing;
        // A deletion is recognised by its method alone. The refusal arrives with HTTP status 200
        // and a non-zero code in the body, so the client has to read the body to notice it.
        refusing.respond([](const QByteArray& request) -> std::optional<QByteArray> {
            if (request.startsWith("DELETE /"))
                return ScriptedServer::answer(200, "application/json",
                                              R"({"code":1403,"message":"deletion is closed today"})");
            if (request.startsWith("GET /v1/auth/user"))
                return ScriptedServer::answer(200, "application/json",
                                              R"({"code":0,"data":{"id":"9","username":"gone"}})");
            return ScriptedServer::answer(200, "application/json", R"({"code":0,"data":[]})");
        });
        backend.useForClient();
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true));
        registerOnBackend("gone@example.test", "pw");
        const BaseResponse login = loginOnBackend("gone@example.test", "pw");
        // The login is stored before the window loads, so the client starts as this e-mail account
        // instead of creating a device account.
        QCoro::waitFor(StoredChoices::cacheLoginInfo(LoginInfo::fromJson(login.data)));
        RecordingRunner::install();
        UiHarness ui;
        QVERIFY(ui.loadMain());
        QVERIFY(spinUntil([] { return session().isEmailAccount(); }));
        QVERIFY(spinUntil([&] { return ui.find("homePage")->property("firstFrameSeen").toBool(); }));
        const QString token = session().token();
        // The address is switched only after the start, so sign-in and loading have gone through
        // the backend and the refusal concerns nothing but what the menu does next.
        if (refused)
            ApiClient::instance().setBaseUrl(refusing.base());
        Toasts toasts;

        QVERIFY(press(ui, "mineButton"));
        QVERIFY(spinUntil([&] { return topPage(ui, "minePage") != nullptr; }));
        QVERIFY(spinUntil([&] { return ui.find("deleteAccountEntry")->property("visible").toBool(); }));
        spin(900);
        QVERIFY(press(ui, "deleteAccountEntry"));
        QVERIFY(spinUntil([&] { return ui.find("deleteDialog")->property("opened").toBool(); }));
        QVERIFY(press(ui, "deleteDialogConfirm"));
        if (refused) {
            QVERIFY(spinUntil([&] { return toasts.texts.contains("deletion is closed today"); }));
            QVERIFY(session().isEmailAccount());
            QCOMPARE(session().token(), token);
            // Back to the backend for the last question: the account must still be there, since
            // the deletion went to the other server.
            ApiClient::instance().setBaseUrl(backend.apiBase());
            QCOMPARE(loginOnBackend("gone@example.test", "pw").code, 0);
        } else {
            QVERIFY(spinUntil([&] { return toasts.texts.contains("Account deleted successfully"); }));
            QVERIFY(spinUntil([] { return session().isDeviceAccount(); }));
            // The device account that follows must not carry on with the deleted account's token.
            QVERIFY(session().token() != token);
            QCOMPARE(loginOnBackend("gone@example.test", "pw").code, 1404);
        }
    }
};

// The English translator is installed before the tests run: deleteAccount chooses no language
// itself and still expects an English toast.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto english = AppLocalizations::lookupAppLocalizations("en");
    QCoreApplication::installTranslator(english.get());
    AccountsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_accounts.moc"
