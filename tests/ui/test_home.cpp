// The home page: the connection button's paths, the node strip, the membership check, and how
// the page looks stopped, connecting and connected. The notices have a test of their own.
#include "ConnectionButtonController.h"
#include "HomePageController.h"
#include "ProxyFixtures.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "account/UserController.h"
#include "connection/ConnectionController.h"
#include "connection/NetworkWatcher.h"
#include "connection/TrafficMeter.h"
#include "presentation/AppNotificationController.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QSignalSpy>

using namespace testsupport;

namespace {

// A backend whose profile call answers with the given membership flag.
struct ProfileServer {
    // Answers each request with the first rule that matches: a sample configuration, then the user
    // profile, then a failure.
    ScriptedServer server;
    // Spliced unquoted into the JSON reply, so it must hold a JSON value such as 1 or 0. It is
    // read on each request, so a test may change it between two presses without a new server.
    QByteArray isVip = "1";
    ProfileServer() {
        // The handler captures this, so the struct has to stay where it was built for as long as
        // the server may be asked.
        server.respond([this](const QByteArray& request) -> std::optional<QByteArray> {
            if (auto configuration = proxytest::sampleConfigurationFor(request))
                return configuration;
            if (request.startsWith("GET /v1/auth/user"))
                return ScriptedServer::answer(200, "application/json",
                                              R"({"code":0,"data":{"id":"7","is_vip":)" + isVip + "}}");
            // Anything else fails in the body, not in the HTTP status: status 200 with code 1404.
            return ScriptedServer::answer(200, "application/json", R"({"code":1404,"message":"not here"})");
        });
        // Nothing here unsets the variable again; HomeTest::init() does so before the next test.
        qputenv("ORVANE_API_BASE", server.base().toUtf8());
    }
};

// Looked up on each call instead of being kept in a static, because every test brings up its own
// services.
ConnectionController& connection() {
    return Services::find<ConnectionController>();
}
using State = ConnectionController::State;
using StartResult = CoreRunner::StartResult;
UserController& user() {
    return Services::find<UserController>();
}

// Goes through the user service, so it can only be called once the services are up.
void signIn() {
    user().adoptLogin(signedInWith("tok-home-test-000001"));
}

// Runs the event loop until the toggle has finished and returns its message. An empty message
// means there is nothing to tell, which covers a successful start and also the detour to the
// membership page. Tests that look at a press halfway through call toggle() themselves.
QString press() {
    return QCoro::waitFor(ConnectionButtonController::instance()->toggle());
}

} // namespace

// The tests build a CleanProfile first, then the backend if they need one, then the services, and
// steer the core through runnerLog(): its fields set the next result or delay, and its calls list
// records what was asked of the core, in order.
class HomeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so an address left by an
    // earlier ProfileServer is gone.
    void init() { qunsetenv("ORVANE_API_BASE"); }

    void stripShowsTheStoredChoice_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QVariant>("showName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        // An invalid QVariant means the key is never written, which differs from storing an empty
        // string.
        QTest::newRow("nothing stored") << "en" << QVariant() << "Auto Connect"
                                        << "ALL";
        QTest::newRow("hong kong, english") << "en" << QVariant("中国香港,HK-auto") << "Hong Kong"
                                            << "HK";
        // Same stored value as the row above. Only the interface language differs, so the title
        // must follow that language and not the stored text.
        QTest::newRow("hong kong, chinese") << "zh" << QVariant("中国香港,HK-auto") << "中国香港"
                                            << "HK";
        // Without a comma there is no node part to read: the title is empty and the icon falls
        // back to CN.
        QTest::newRow("no comma") << "en" << QVariant("Tokyo") << ""
                                  << "CN";
        // Here the stored automatic name is not shown as it stands: the title becomes "All", while
        // the English row below keeps "Auto Connect".
        QTest::newRow("vietnamese automatic") << "vi" << QVariant("Tự động kết nối,ALL-auto") << "All"
                                              << "ALL";
        QTest::newRow("russian automatic") << "ru" << QVariant("Авто,ALL-auto") << "All"
                                           << "ALL";
        QTest::newRow("english automatic") << "en" << QVariant("Auto Connect,ALL-auto") << "Auto Connect"
                                           << "ALL";
    }
    void stripShowsTheStoredChoice() {
        QFETCH(QString, language);
        QFETCH(QVariant, showName);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        CleanProfile profile;
        UiHarness::startServices();
        UiHarness ui;
        ui.setLanguage(language);
        if (showName.isValid())
            QCoro::waitFor(StoredChoices::setCurrentProxyShowName(showName.toString()));
        // Built after the choice is stored and the language set, and never started, so the strip
        // has to be right from construction alone.
        HomePageController home;
        QCOMPARE(home.stripTitle(), title);
        QCOMPARE(home.stripIcon(), icon);
    }

    void connectAndDisconnect() {
        CleanProfile profile;
        ProfileServer backend;
        UiHarness::startServices();
        ConnectionButtonController* button = ConnectionButtonController::instance();
        // Both spies exist before the first press, so the counts of 1 below cover every request
        // made up to that point.
        QSignalSpy login(button, &ConnectionButtonController::loginPageRequested);
        QSignalSpy vip(button, &ConnectionButtonController::vipPageRequested);

        // signed out
        QCOMPARE(press(), QStringLiteral("Please login first"));
        QCOMPARE(login.size(), 1);
        QCOMPARE(connection().state(), State::Stopped);

        // not a member: to the membership page, no core
        signIn();
        // The flag changes while the user stays signed in, so the press has to go by the backend's
        // present answer.
        backend.isVip = "0";
        QCOMPARE(press(), QString());
        QCOMPARE(vip.size(), 1);
        QVERIFY(!runnerLog().calls.contains("start"));
        QCOMPARE(connection().state(), State::Stopped);

        // a member: started, the stored node selected
        backend.isVip = "1";
        // Stored before the press, because the start selects whichever node is stored at that
        // moment.
        QCoro::waitFor(StoredChoices::setCurrentProxyNodeName("JP-auto"));
        QCOMPARE(press(), QString());
        QCOMPARE(connection().state(), State::Started);
        QVERIFY(runnerLog().calls.contains("select select JP-auto"));

        // a node chosen elsewhere (the terminal) shows on the strip at once
        HomePageController home;
        home.start();
        // The page is already started and nothing refreshes it by hand, so the icon can only go to
        // SG by following the connection.
        QCOMPARE(QCoro::waitFor(connection().switchTo("SG-auto", "新加坡")),
                 ConnectionController::Failure::None);
        QCOMPARE(home.stripIcon(), QStringLiteral("SG"));

        // and off again
        QCOMPARE(press(), QString());
        QCOMPARE(connection().state(), State::Stopped);
        QVERIFY(runnerLog().calls.contains("stopped"));
    }

    // The core went away on its own: the proxy is cleared, "Stopped", and the user is told
    // once, in their language.
    void lostConnectionIsTold() {
        CleanProfile profile;
        ProfileServer backend;
        UiHarness::startServices();
        UiHarness ui;
        ui.setLanguage("ru");
        signIn();
        press();
        QCOMPARE(connection().state(), State::Started);
        // Created once the connection is up, so toasts shown while connecting do not count towards
        // the one expected.
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);
        runnerLog().current->exitOnItsOwn(0);
        QVERIFY(spinUntil([] { return connection().state() == State::Stopped; }));
        // Being the last call, the clearing also shows that nothing further was asked of the core
        // after its exit.
        QCOMPARE(runnerLog().calls.last(), QStringLiteral("clearSystemProxy"));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0][1].toString(), QStringLiteral("Соединение потеряно"));
    }

    // No node name is stored in the clean profile, so the start has to fall back to ALL-auto.
    void defaultSelectionIsAutomatic() {
        CleanProfile profile;
        ProfileServer backend;
        UiHarness::startServices();
        signIn();
        press();
        QVERIFY(runnerLog().calls.contains("select select ALL-auto"));
    }

    // Every failed start ends "Stopped" with its message; a core whose proxy could not be
    // pointed (the approval declined) is stopped again, so nothing is left set.
    void startFailuresSayWhy_data() {
        QTest::addColumn<StartResult>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("core exited") << StartResult::CoreExited << "Connection failed" << false;
        QTest::newRow("no configuration") << StartResult::NoConfiguration << "Connection failed" << false;
        QTest::newRow("config") << StartResult::ConfigNotWritable << "VPN config error, please reset."
                                << false;
        QTest::newRow("approval declined")
            << StartResult::ProxyFailed << "Allow VPN permission in Settings." << true;
    }
    void startFailuresSayWhy() {
        QFETCH(StartResult, result);
        QFETCH(QString, message);
        QFETCH(bool, stopped);
        CleanProfile profile;
        ProfileServer backend;
        UiHarness::startServices();
        signIn();
        runnerLog().startResult = result;
        QCOMPARE(press(), message);
        QCOMPARE(connection().state(), State::Stopped);
        // The list is searched for whole entries: "stopped" or "clearSystemProxy" would not pass
        // for "stop".
        QCOMPARE(runnerLog().calls.contains("stop"), stopped);
    }

    // The button says "time-out" and shows "Stopped"; the start that comes up later is undone,
    // and until then another press starts nothing: never two cores.
    void slowStartTimesOut() {
        CleanProfile profile;
        ProfileServer backend;
        UiHarness::startServices();
        signIn();
        // The limits of 200 run out long before the start, delayed by 1500 ms, comes up, so the
        // press returns while that start is still under way.
        connection().setStartLimits(200, 200);
        runnerLog().startDelayMs = 1500;
        QCOMPARE(press(), QStringLiteral("Timeout, please check network."));
        QCOMPARE(connection().state(), State::Stopped);
        // State and busy flag differ on purpose here: the button already shows "Stopped", but the
        // late start still holds the connection, which is why the next press only gets the hint.
        QVERIFY(connection().isBusy());
        QCOMPARE(press(), QStringLiteral("Connecting..."));
        QVERIFY(spinUntil([] { return !connection().isBusy(); }));
        QCOMPARE(runnerLog().calls.count("start"), 1);
        // Entries before "start" are cut off. The late start still points the proxy, so undoing it
        // takes both a stop and a clearing, in this order.
        QCOMPARE(runnerLog().calls.mid(runnerLog().calls.indexOf("start")),
                 (QStringList{"start", "setSystemProxy", "stop", "clearSystemProxy", "stopped"}));
        QCOMPARE(connection().state(), State::Stopped);
    }

    void failedStopKeepsStarted() {
        CleanProfile profile;
        ProfileServer backend;
        UiHarness::startServices();
        signIn();
        press();
        QCOMPARE(connection().state(), State::Started);
        // The stop leaves the core uncleared, so the state must stay Started and not claim a
        // disconnection that did not happen.
        runnerLog().stopClears = false;
        QCOMPARE(press(), QStringLiteral("Disconnection failed"));
        QCOMPARE(connection().state(), State::Started);
    }

    void pressesWhileBusyOnlyHint() {
        CleanProfile profile;
        ProfileServer backend;
        UiHarness::startServices();
        signIn();
        runnerLog().startDelayMs = 600;
        // Not waited for yet: the task is kept so that a second press can arrive within the 600
        // ms, and is finished below before the stop is tried.
        auto first = ConnectionButtonController::instance()->toggle();
        // Starting is reached only after the event loop has run for a while, whereas Stopping
        // below is checked without spinning, so it must be set before toggle() first suspends.
        QVERIFY(spinUntil([] { return connection().state() == State::Starting; }));
        QCOMPARE(press(), QStringLiteral("Connecting..."));
        QCoro::waitFor(first);
        QCOMPARE(runnerLog().calls.count("start"), 1);
        runnerLog().stopDelayMs = 600;
        auto second = ConnectionButtonController::instance()->toggle();
        QCOMPARE(connection().state(), State::Stopping);
        QCOMPARE(press(), QStringLiteral("Disconnecting..."));
        QCoro::waitFor(second);
        QCOMPARE(runnerLog().calls.count("stop"), 1);
        QCOMPARE(connection().state(), State::Stopped);
    }

    // A non-member with a running core: the core stops and the expiry notice is requested.
    void membershipCheckAtStart() {
        CleanProfile profile;
        ProfileServer backend;
        UiHarness::startServices();
        signIn();
        press(); // connected as a member
        QCOMPARE(connection().state(), State::Started);
        UserInfo ended;
        ended.id = "7";
        ended.is_vip = 0;
        // The backend still answers is_vip 1, so the expiry can only come from the user info put
        // in place here.
        Services::find<UserController>().setUserInfo(ended);
        HomePageController home;
        // Has to exist before start(), which sets off the check.
        QSignalSpy notices(&home, &HomePageController::noticeRequested);
        home.start();
        QVERIFY(spinUntil([&] { return notices.size() == 1; }));
        QCOMPARE(notices[0][0].value<HomePageController::Notice>(),
                 HomePageController::Notice::MembershipExpired);
        QVERIFY(runnerLog().calls.contains("stop"));
        QCOMPARE(connection().state(), State::Stopped);
        QVERIFY(!Services::find<AppNotificationController>().showVipExpired());
    }

    void screenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }
    void screenshots() {
        QFETCH(QString, language);
        CleanProfile profile;
        ProfileServer backend;
        // Stored before the window loads, or the first-launch consent dialog would be in the
        // pictures.
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        UiHarness ui;
        ui.setLanguage(language);
        QVERIFY(ui.loadMain());
        signIn();
        ui.screenshot("home-stopped");
        // Holds the connection in Starting long enough for the picture to be taken.
        runnerLog().startDelayMs = 500;
        auto connecting = ConnectionButtonController::instance()->toggle();
        QVERIFY(spinUntil([] { return connection().state() == State::Starting; }));
        ui.screenshot("home-connecting");
        QCoro::waitFor(connecting);
        QCOMPARE(connection().state(), State::Started);
        QCoro::waitFor(StoredChoices::setCurrentProxyShowName("中国香港,HK-auto"));
        // The name was written straight to the store, so the page is told to read it again. The
        // direct call finishes before the next line, hence before the picture.
        QMetaObject::invokeMethod(ui.find("homePage"), "refreshStrip", Qt::DirectConnection);
        auto& stats = Services::find<TrafficMeter>();
        // Fixed, ready-formatted speeds keep the picture independent of real traffic.
        stats.setSpeeds("12.40 KB/s", "1.32 MB/s");
        QVERIFY(QFile::exists(ui.screenshot("home-connected")));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The interface always runs with a catalogue; English unless a test picks another.
    auto english = AppLocalizations::lookupAppLocalizations("en");
    // Qt does not take ownership of an installed translator, so english must live until the tests
    // have run.
    QCoreApplication::installTranslator(english.get());
    HomeTest test;
    // The result is the number of failed tests, so the process exits with 0 only when all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_home.moc"
