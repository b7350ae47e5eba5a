// The settings and information pages: the function settings (region picker, VPN-mode sheet,
// protection switches), the about page and the help centre (downloads, mail, web addresses),
// their terminal commands, and screenshots of each in four languages.
#include "ControlServer.h"
#include "InfoPagesController.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "platform/MailProgram.h"
#include "platform/PackageInfo.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QUrlQuery>

using namespace testsupport;

namespace {

// Records the text of each toast in the order it is raised, from construction on. A test that
// creates it after Client therefore sees none of the start-up toasts and can check by position or
// by content.
struct Toasts {
    QStringList texts;
    QMetaObject::Connection connection;
    Toasts() {
        // The lambda captures `this` and the connection has no receiver object that could end it,
        // so the handle is kept for the destructor.
        connection = QObject::connect(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested,
                                      [this](LoadingOverlay::Kind, const QString& text) { texts << text; });
    }
    // The overlay is a shared instance that outlives this object. Without the disconnect, a later
    // toast would write into a destroyed list.
    ~Toasts() { QObject::disconnect(connection); }
};

// The HTTP status is 200 even for a refusal; the `code` inside the JSON body is what tells success
// from failure.
QByteArray jsonAnswer(const QByteArray& body) {
    return ScriptedServer::answer(200, "application/json", body);
}

// The window over a stand-in backend that names `serverVersion` for this platform and refuses
// everything else.
struct Client {
    // Members are destroyed in reverse order: the window goes first, while the backend and the
    // profile it works with still exist. Keep this order when adding members.
    CleanProfile profile;
    ScriptedServer backend;
    UiHarness ui;
    // `stored` holds preference keys and values that are written before the window loads, so the
    // pages start from them.
    explicit Client(const QString& language = "en", const QString& serverVersion = "1.0.0",
                    const QVariantMap& stored = {}) {
        // The version is spliced into the JSON without escaping, so it must hold no quotes or
        // backslashes. With "9.0.0" the entry ends in "val":"9.0.0".
        const QByteArray config =
            R"({"code":0,"message":"ok","data":[{"name":"start_show_client_version_macos","val":")" +
            serverVersion.toUtf8() + R"("}]})";
        // `config` is captured by value because the handler is still called after this constructor
        // has returned. The path is matched as a prefix, so a query string behind it does no harm.
        backend.respond([config](const QByteArray& request) -> std::optional<QByteArray> {
            if (request.startsWith("GET /v2/config"))
                return jsonAnswer(config);
            return jsonAnswer(R"({"code":500,"message":"refused in tests"})");
        });
        qputenv("ORVANE_API_BASE", backend.base().toUtf8());
        QCoro::waitFor(Preferences::getInstance());
        // With the consent given and the welcome marked as seen, neither dialog opens over the
        // page under test.
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true));
        // a region decided before: start-up's country decision stores nothing over the test's
        QCoro::waitFor(Preferences::setData(PrefKeys::firstSelectedRegion, false));
        // Written after the defaults above, so a test can replace one of them by passing the same
        // key.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCoro::waitFor(Preferences::setData(it.key(), it.value()));
        ui.setLanguage(language);
        ui.loadMain();
        // The home page does not exist at first, so it is looked up before its property is read.
        // Tests begin only after its first frame.
        spinUntil([this] {
            return ui.find("homePage") && ui.find("homePage")->property("firstFrameSeen").toBool();
        });
        apiClientAt(backend.base());
    }
    // The variable belongs to the whole process and would otherwise point the next test at a
    // server that is gone.
    ~Client() { qunsetenv("ORVANE_API_BASE"); }

    // The page the stack currently shows. It needs a loaded window, and the result can be null
    // when the stack has no current page, so callers check it.
    QQuickItem* top() const {
        auto* stack = ui.find("appRoot")->property("stack").value<QQuickItem*>();
        return stack->property("currentItem").value<QQuickItem*>();
    }
    // Waits for the page named to be on top and in place.
    bool settledOn(const QString& name) {
        // A pushed page becomes the current one while it is still sliding in. The name alone is
        // therefore not enough: the page must also stand at x 0 and the stack must have finished
        // its transition.
        return spinUntil([&] {
            QQuickItem* page = top();
            return page && page->objectName() == name && page->x() == 0 &&
                   !ui.find("appRoot")->property("stack").value<QObject*>()->property("busy").toBool();
        });
    }
    // Looks by name in two places. Pages pushed on the stack are only visual children of it, so
    // what the harness does not find is searched for again from the window's content item.
    QObject* item(const QString& name) const {
        if (QObject* found = ui.find(name))
            return found;
        auto* window = qobject_cast<QQuickItem*>(ui.find("appRoot"))->window();
        return findItem(window->contentItem(), name);
    }
    // What a click on a visible, enabled button does.
    bool press(const QString& name) {
        // `this->` is needed because the local variable hides the method of the same name. A
        // missing, hidden or disabled item gives false, as does an object that is not a visual
        // item.
        auto* item = qobject_cast<QQuickItem*>(this->item(name));
        if (!item || !item->isVisible() || !item->isEnabled())
            return false;
        // Emits the signal directly instead of sending a mouse event, so the item needs no
        // scrolling into view and nothing lying over it can take the click.
        return QMetaObject::invokeMethod(item, "clicked");
    }
    // Goes through the account menu, and presses the home page's button only when the menu is not
    // on top yet. Call back() before opening a second page, since the other pages are not a
    // starting point.
    bool open(const QString& entry, const QString& page) {
        if (!(top() && top()->objectName() == "minePage")) {
            if (!press("mineButton") || !settledOn("minePage"))
                return false;
        }
        return press(entry) && settledOn(page);
    }
    // Back to the account menu, page by page.
    void back() {
        // pop() runs as a QML expression with the stack as its scope. The account menu must be
        // somewhere on the stack, because the loop ends only there or when no page is current.
        auto* stack = ui.find("appRoot")->property("stack").value<QObject*>();
        while (top() && top()->objectName() != "minePage") {
            QQmlExpression(qmlContext(stack), stack, QStringLiteral("pop()")).evaluate();
            // Each transition has to finish before the next pop, so that the page on top is read
            // from a stack at rest.
            spinUntil([&] { return !stack->property("busy").toBool(); });
        }
        spinUntil([&] { return top() && top()->x() == 0; });
    }
    // Pages keep their popups in properties, so ask while the owning page is on top. A popup that
    // is created on first use has to be opened before it is asked for.
    QObject* popup(const char* name) const { return top()->property(name).value<QObject*>(); }
};

// `opened` becomes true only when the enter transition is over, while `visible` stays true until
// the exit transition is over. Tests therefore wait for this to see a popup open and for `visible`
// to turn false to see it gone.
bool isOpen(QObject* popup) {
    return popup && popup->property("opened").toBool();
}

} // namespace

// Drives the pages by object name through Client and checks what they show, what they store and
// which toasts they raise. The version test uses the controller alone, and the terminal test runs
// commands without loading the window.
class SettingsPagesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row. The mail program and version settings
    // are static, so a value set by one test would otherwise reach the next.
    void init() {
        RecordingRunner::install();
        MailProgram::setAvailableForTests(std::nullopt);
        PackageInfo::setVersionForTests(QString());
    }

    // Every page and its dialogs in every language, saved as screenshots.
    void pagesInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("close"); // the quick-help dialog's button
        QTest::newRow("en") << "en"
                            << "CLOSE";
        QTest::newRow("zh") << "zh"
                            << "关闭";
        QTest::newRow("ru") << "ru"
                            << "";
        QTest::newRow("vi") << "vi"
                            << "";
    }
    void pagesInEveryLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, close);
        Client client(language, "9.0.0"); // an old client: the help centre offers downloads
        UiHarness& ui = client.ui;
        // the update prompt that start-up raises for it is not what these pictures show
        QVERIFY(spinUntil([&] { return isOpen(client.item("updateDialog")); }));
        // The prompt is closed only once fully open, and the pictures wait until its exit has
        // finished.
        QMetaObject::invokeMethod(client.item("updateDialog"), "close");
        QVERIFY(spinUntil([&] { return !client.item("updateDialog")->property("visible").toBool(); }));

        QVERIFY(client.open("settingsEntry", "functionSettingsPage"));
        QVERIFY(ui.screenshot("settings").size());
        QVERIFY(client.press("regionButton"));
        QObject* modal = client.popup("regionModal");
        QVERIFY(spinUntil([&] { return isOpen(modal); }));
        // The entries have a progress of their own, so an open list is not yet a finished picture;
        // the wait runs until this entry is complete.
        QVERIFY(
            spinUntil([&] { return client.item("regionEntryOTHER")->property("progress").toReal() == 1.0; }));
        QVERIFY(ui.screenshot("region-modal").size());
        QVERIFY(client.press("regionModalClose"));
        QVERIFY(spinUntil([&] { return !modal->property("visible").toBool(); }));
        QVERIFY(client.press("vpnModeRow"));
        QObject* sheet = client.popup("modeSheet");
        QVERIFY(spinUntil([&] { return isOpen(sheet); }));
        QVERIFY(ui.screenshot("mode-sheet").size());
        // Closes the sheet without choosing a mode, so the stored mode stays as it was.
        QMetaObject::invokeMethod(sheet, "close");
        QVERIFY(spinUntil([&] { return !sheet->property("visible").toBool(); }));
        client.back();

        QVERIFY(client.open("aboutEntry", "aboutPage"));
        QVERIFY(ui.screenshot("about").size());
        client.back();

        QVERIFY(client.open("helpEntry", "helpCenterPage"));
        // The section depends on the version the server names, which arrives after the page has
        // opened, so its appearance has to be waited for.
        QVERIFY(spinUntil([&] { return client.item("downloadSection")->property("visible").toBool(); }));
        QVERIFY(ui.screenshot("help-center").size());
        QObject* scroller = client.item("helpScroller");
        const qreal top = scroller->property("contentY").toReal();
        // Content height less view height is the lowest scroll position: content of 1400 in a view
        // of 600 ends at 800. The earlier position is put back after the picture.
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() -
                                              scroller->property("height").toReal());
        QVERIFY(ui.screenshot("help-center-end").size());
        scroller->setProperty("contentY", top);
        QVERIFY(client.press("helpConnectionTile"));
        QObject* dialog = client.popup("quickHelp");
        QVERIFY(spinUntil([&] { return isOpen(dialog); }));
        // The Russian and Vietnamese rows leave `close` empty, so the caption is compared for
        // English and Chinese only.
        if (!close.isEmpty())
            QCOMPARE(client.item("quickHelpClose")->property("text").toString(), close);
        QVERIFY(ui.screenshot("quick-help").size());
        QVERIFY(client.press("quickHelpClose"));
        QVERIFY(spinUntil([&] { return !dialog->property("visible").toBool(); }));
    }

    // The page shows what is stored; a choice in the region list is drawn selected, then applied
    // and announced; closing the list changes nothing; the mode sheet and the switches store
    // their values, and a page opened again shows them.
    void settingsPageStoresTheChoices() {
        // For the protection switches 1 is on and 2 is off. Ad blocking starts off here; site
        // protection has nothing stored and is expected to show as on.
        Client client("en", "1.0.0",
                      {{PrefKeys::selectedRegion, "other"},
                       {PrefKeys::macVpnMode, "mixed"},
                       {PrefKeys::adsProtect, 2}});
        QVERIFY(client.open("settingsEntry", "functionSettingsPage"));
        QObject* settings = client.top()->property("settings").value<QObject*>();
        // The preference holds "other" in lower case, while the controller hands out region codes
        // in upper case.
        QCOMPARE(settings->property("regionCode").toString(), QStringLiteral("OTHER"));
        // The mode captions and the mode toast are Chinese even though this client runs in
        // English.
        QCOMPARE(client.item("vpnModeLabel")->property("text").toString(), QStringLiteral("代理模式"));
        QVERIFY(!client.item("adBlockingSwitch")->property("checked").toBool());
        QVERIFY(client.item("siteProtectionSwitch")->property("checked").toBool());

        // closing the list: nothing stored, nothing fetched
        QCoro::waitFor(Preferences::setData(PrefKeys::selectedRegion, "other"));
        QVERIFY(client.press("regionButton"));
        QObject* modal = client.popup("regionModal"); // made when first opened
        QVERIFY(spinUntil([&] { return isOpen(modal); }));
        QMetaObject::invokeMethod(modal, "close"); // as the barrier does
        QVERIFY(spinUntil([&] { return !modal->property("visible").toBool(); }));
        // A real choice is stored in upper case, so the lower-case value still being there shows
        // that closing the list wrote nothing.
        QCOMPARE(Preferences::getData<QString>(PrefKeys::selectedRegion, {}), QStringLiteral("other"));

        // choosing mainland China
        Toasts toasts;
        QVERIFY(client.press("regionButton"));
        QVERIFY(spinUntil([&] { return isOpen(modal); }));
        QVERIFY(client.press("regionEntryCN"));
        // The selection changes within the click itself, before the list closes, so it is read
        // without waiting.
        QCOMPARE(modal->property("selectedCode").toString(), QStringLiteral("CN"));
        QVERIFY(spinUntil([&] { return !modal->property("visible").toBool(); }));
        // The toast marks the end of the switch; the preference and the controller are read right
        // after it with no further wait.
        QVERIFY(spinUntil([&] { return toasts.texts.contains("Switch success"); }));
        QCOMPARE(Preferences::getData<QString>(PrefKeys::selectedRegion, {}), QStringLiteral("CN"));
        QCOMPARE(settings->property("regionCode").toString(), QStringLiteral("CN"));

        // the mode sheet: the current mode again says nothing; the other one is stored
        toasts.texts.clear();
        QVERIFY(client.press("vpnModeRow"));
        QObject* sheet = client.popup("modeSheet");
        QVERIFY(spinUntil([&] { return isOpen(sheet); }));
        QVERIFY(client.press("vpnMode_mixed"));
        QVERIFY(spinUntil([&] { return !sheet->property("visible").toBool(); }));
        // A toast that must not come cannot be waited for, so the event loop runs a little longer
        // to let a late one arrive before the list is checked.
        spin(100);
        QVERIFY(toasts.texts.isEmpty());
        QVERIFY(client.press("vpnModeRow"));
        QVERIFY(spinUntil([&] { return isOpen(sheet); }));
        QVERIFY(client.press("vpnMode_tun"));
        QVERIFY(spinUntil([&] { return toasts.texts.contains("模式已切换，下次连接时生效"); }));
        QCOMPARE(StoredChoices::getMacVpnMode(), QStringLiteral("tun"));
        QCOMPARE(client.item("vpnModeLabel")->property("text").toString(), QStringLiteral("TUN 模式"));

        // the switches
        QVERIFY(client.press("adBlockingRow"));
        QVERIFY(client.press("siteProtectionRow"));
        // Site protection goes from unset, which counts as on, to 2, and ad blocking from 2 to 1.
        // The fallback 0 is neither value, so a preference that was never written cannot pass.
        QVERIFY(spinUntil([&] { return Preferences::getData<int>(PrefKeys::netProtect, 0) == 2; }));
        QCOMPARE(Preferences::getData<int>(PrefKeys::adsProtect, 0), 1);

        // the language row opens its page
        QVERIFY(client.press("languageRow"));
        // Only leaving the settings page is checked, not which page came; back() then pops both
        // down to the account menu.
        QVERIFY(spinUntil([&] { return client.top()->objectName() != "functionSettingsPage"; }));
        client.back();

        QVERIFY(client.open("settingsEntry", "functionSettingsPage"));
        QVERIFY(client.item("adBlockingSwitch")->property("checked").toBool());
        QVERIFY(!client.item("siteProtectionSwitch")->property("checked").toBool());
        QCOMPARE(client.top()->property("settings").value<QObject*>()->property("regionCode").toString(),
                 QStringLiteral("CN"));
    }

    // The downloads only for a client older than the server's; mail with its subject and body,
    // or the address copied without a mail program; the web site in the browser.
    void helpCentreActions() {
        // Set before the client starts, as init() has just cleared it. The version equals the
        // server's 1.0.0, and an equal version must not be offered downloads.
        PackageInfo::setVersionForTests("1.0.0");
        Client client("en", "1.0.0");
        QVERIFY(client.open("helpEntry", "helpCenterPage"));
        QVERIFY(spinUntil([&] { return client.item("versionInfo")->property("visible").toBool(); }));
        QObject* info = client.top()->property("info").value<QObject*>();
        // The section is hidden before the check has finished too, so its absence proves something
        // only after this wait.
        QVERIFY(spinUntil([&] { return info->property("downloadsChecked").toBool(); }));
        QVERIFY(!client.item("downloadSection")->property("visible").toBool());
        QCOMPARE(client.item("versionLine")->property("text").toString(), QStringLiteral("v1.0.0"));

        UrlRecorder mail, browser;
        // Qt hands addresses of these two schemes to the recorders, so no mail program or browser
        // starts and the exact address can be compared.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        Toasts toasts;
        MailProgram::setAvailableForTests(true);
        QVERIFY(client.press("sendEmailButton"));
        QVERIFY(spinUntil([&] { return mail.opened.size() == 1; }));
        // The address is compared in its encoded form: UTF-8 bytes as percent codes, spaces as %20
        // rather than a plus sign, and line breaks as %0A. The subject is decoded separately
        // below.
        const QString expected = "mailto:" + Settings::supportEmail() +
                                 "?subject=%E9%97%AE%E9%A2%98%E5%8F%8D%E9%A6%88%20-%201.0.0" +
                                 "&body=%E8%AF%B7%E8%AF%A6%E7%BB%86%E6%8F%8F%E8%BF%B0%E6%82%A8%E9%81%87%E5%"
                                 "88%B0%E7%9A%84%E9%97%AE%E9%A2%98%EF%BC%9A" +
                                 "%0A%0A%E8%AE%BE%E5%A4%87%E4%BF%A1%E6%81%AF%EF%BC%9A%0A-%20%E5%BA%94%E7%94%"
                                 "A8%E7%89%88%E6%9C%AC%EF%BC%9A1.0.0" +
                                 "%0A-%20%E6%93%8D%E4%BD%9C%E7%B3%BB%E7%BB%9F%EF%BC%9Amacos%0A%0A%E9%97%AE%"
                                 "E9%A2%98%E6%8F%8F%E8%BF%B0%EF%BC%9A%0A";
        QCOMPARE(mail.opened.first().toString(QUrl::FullyEncoded), expected);
        QCOMPARE(QUrlQuery(mail.opened.first()).queryItemValue("subject", QUrl::FullyDecoded),
                 QStringLiteral("问题反馈 - 1.0.0"));
        QCOMPARE(toasts.texts.value(0), QStringLiteral("Email client launched"));

        MailProgram::setAvailableForTests(false);
        // Emptied first, so that text left by an earlier copy cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        QVERIFY(client.press("sendEmailButton"));
        QVERIFY(spinUntil([&] { return toasts.texts.size() == 2; }));
        // Still the one address from before: without a mail program nothing is handed on.
        QCOMPARE(mail.opened.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), Settings::supportEmail());
        QCOMPARE(toasts.texts.value(1), QStringLiteral("Email address copied to clipboard"));

        // Called on the controller rather than through a button. The address and the toast are
        // checked at once, so both must happen within the call.
        QVERIFY(QMetaObject::invokeMethod(info, "openWebsite"));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(Settings::webUrl() + "/index.html")});
        // The third toast, after the launched and the copied one. value() gives an empty string
        // when there is none, so the comparison fails cleanly instead of reading past the list.
        QCOMPARE(toasts.texts.value(2), QStringLiteral("Redirecting to official website"));
        // The recorders are local variables, so Qt has to let go of them before this function
        // ends.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // The about page reads v1.0.3.12 until the package information arrives.
    void aboutShowsTheFallbackVersionFirst() {
        PackageInfo::setVersionForTests("2.1.0+37");
        InfoPagesController info;
        // Constructing the controller reads nothing. Until readPackage() has finished, the badge
        // shows its built-in version and the version line stays empty.
        QCOMPARE(info.versionBadge(), QStringLiteral("v1.0.3.12"));
        QCOMPARE(info.versionLine(), QString());
        info.readPackage();
        QVERIFY(spinUntil([&] { return info.packageRead(); }));
        QCOMPARE(info.versionBadge(), QStringLiteral("v2.1.0.37"));
        QCOMPARE(info.versionLine(), QStringLiteral("v2.1.0 (37)"));
    }

    // The terminal commands go the same way as the page and say what the page says.
    void terminalCommands_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        // An invalid value means the row makes no claim about the preference, as for refused
        // commands.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("region other")
            << QStringList{"region", "other"} << 0 << QStringList{"Switch success", "region: OTHER"}
            << PrefKeys::selectedRegion << QVariant("OTHER");
        QTest::newRow("region unknown")
            << QStringList{"region", "XX"} << 2 << QStringList{} << PrefKeys::selectedRegion << QVariant();
        QTest::newRow("mode mixed") << QStringList{"mode", "mixed"} << 0
                                    << QStringList{"模式已切换，下次连接时生效", "mode: mixed"}
                                    << PrefKeys::macVpnMode << QVariant("mixed");
        // With nothing stored the mode counts as tun, so asking for tun changes nothing and the
        // reply lacks the line about a switch.
        QTest::newRow("mode already in force") << QStringList{"mode", "tun"} << 0 << QStringList{"mode: tun"}
                                               << PrefKeys::macVpnMode << QVariant();
        QTest::newRow("ads off") << QStringList{"protect", "ads", "off"} << 0
                                 << QStringList{"ads protection: off"} << PrefKeys::adsProtect << QVariant(2);
        QTest::newRow("site on") << QStringList{"protect", "site", "on"} << 0
                                 << QStringList{"site protection: on"} << PrefKeys::netProtect << QVariant(1);
        QTest::newRow("protect what") << QStringList{"protect", "dns", "on"} << 2 << QStringList{}
                                      << PrefKeys::netProtect << QVariant();
    }
    void terminalCommands() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        CleanProfile profile;
        UiHarness ui; // the English catalogue, as the running client has one
        ScriptedServer backend;
        backend.script({jsonAnswer(R"({"code":500,"message":"refused in tests"})")});
        qputenv("ORVANE_API_BASE", backend.base().toUtf8());
        QCoro::waitFor(Preferences::getInstance());
        QCoro::waitFor(Preferences::setData(PrefKeys::firstSelectedRegion, false));
        // Starts the services without loading the window, which the commands do not need.
        UiHarness::startServices();
        apiClientAt(backend.base());

        const ControlServer::Reply reply = QCoro::waitFor(ControlServer::run(args));
        QCOMPARE(reply.exitCode, exitCode);
        // For a refused command only the exit code is compared, so the `lines` of those rows stay
        // empty.
        if (exitCode == 0)
            QCOMPARE(reply.lines, lines);
        // Both sides are compared as text, so a stored number 2 matches the row's QVariant(2)
        // without the test knowing the type behind each key.
        if (stored.isValid())
            QCOMPARE(Preferences::getDynamic(key).toString(), stored.toString());

        // Runs after refused commands too: the status must agree with the stored choices whether
        // or not the command changed them.
        const ControlServer::Reply status = QCoro::waitFor(ControlServer::run({"status"}));
        QVERIFY(status.lines.contains("region: " + statusRegion()));
        QVERIFY(status.lines.contains(QStringLiteral("mode: ") +
                                      (StoredChoices::getMacVpnMode() == u"mixed" ? "mixed" : "tun")));
        qunsetenv("ORVANE_API_BASE");
    }

private:
    // Works out the region the status should name from the stored choice: "other" in any letter
    // case gives OTHER, and everything else gives CN.
    static QString statusRegion() {
        return StoredChoices::loadSelectedRegion().toUpper() == u"OTHER" ? QStringLiteral("OTHER")
                                                                         : QStringLiteral("CN");
    }
};

int main(int argc, char* argv[]) {
    // The windows and the clipboard need the application object, so it is created first and lives
    // until the last test has run. No catalogue is installed here; the harness brings one to the
    // tests that use it.
    QApplication app(argc, argv);
    SettingsPagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings_pages.moc"
