// Using the window without a mouse or without sight: every control a screen reader reaches has a
// role and a name in each language, the keyboard alone connects, opens the node sheet, walks its
// rows and closes it, Esc closes exactly the dialogs that may be dismissed, and text is readable
// against what it is drawn on. Screenshots show the focus ring (home-focus, node-sheet-focus).
#include "Colors.h"
#include "ConnectionButtonController.h"
#include "NodeSheetController.h"
#include "ProxyFixtures.h"
#include "Shell.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "account/UserController.h"
#include "connection/ConnectionController.h"
#include "engine/CoreControlClient.h"
#include "presentation/AppNotificationController.h"
#include "storage/PreferenceKeys.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/Json.h"
#include "utils/ServiceRegistry.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRegularExpression>
#include <cmath>

using namespace testsupport;

namespace {

// The roles of things a user acts on.
bool actedOn(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button: // also PushButton
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

struct Spoken {
    QAccessible::Role role;
    QString name;
    QString description;
};

// What a screen reader finds in the window: every control it can act on, by its item.
QHash<QObject*, Spoken> controlsOf(QQuickWindow* window) {
    // Controls take their roles when accessibility turns on, or when they are made while it is on.
    // No screen reader runs here, so it is turned on again for the controls made since.
    QAccessible::setActive(true);
    QHash<QObject*, Spoken> found;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node)
            return;
        if (actedOn(node->role()) && node->object())
            found.insert(node->object(),
                         {node->role(), node->text(QAccessible::Name), node->text(QAccessible::Description)});
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return found;
}

// Every item on screen that a user acts on: it takes a press (buttons, mouse areas), or Tab
// reaches it.
QList<QQuickItem*> actionableItems(QQuickItem* item) {
    QList<QQuickItem*> found;
    if (!item->isVisible() || !item->isEnabled())
        return found;
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickMouseArea") ||
        item->activeFocusOnTab())
        found << item;
    for (QQuickItem* child : item->childItems())
        found << actionableItems(child);
    return found;
}

QString describe(QObject* item) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
}

// Every item a user acts on is a control the screen reader finds, with a name that is real text:
// a catalogue entry that is missing shows as its id ("a11y_back").
void verifyEveryControlIsNamed(QQuickWindow* window, const char* where) {
    static const QRegularExpression catalogueId(QStringLiteral("^[a-z0-9]+(_[a-z0-9]+)+$"));
    const QHash<QObject*, Spoken> controls = controlsOf(window);
    const QList<QQuickItem*> actionable = actionableItems(window->contentItem());
    QVERIFY2(!actionable.isEmpty(), where);
    for (QQuickItem* item : actionable)
        QVERIFY2(
            controls.contains(item),
            qPrintable(
                QStringLiteral("%1: %2 is not reachable by a screen reader").arg(where, describe(item))));
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        const QString name = it.value().name;
        QVERIFY2(!name.trimmed().isEmpty(),
                 qPrintable(QStringLiteral("%1: %2 has no name").arg(where, describe(it.key()))));
        QVERIFY2(
            !catalogueId.match(name).hasMatch(),
            qPrintable(
                QStringLiteral("%1: %2 is named by a bare id, %3").arg(where, describe(it.key()), name)));
    }
}

Spoken spokenAs(QQuickWindow* window, QObject* item) {
    return controlsOf(window).value(item, Spoken{QAccessible::NoRole, {}, {}});
}

// Repeaters parent their items visually only: this searches the item tree.
QQuickItem* itemNamed(QQuickItem* root, const QString& objectName) {
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = itemNamed(child, objectName))
            return found;
    }
    return nullptr;
}

bool within(QQuickItem* item, QQuickItem* ancestor) {
    for (QQuickItem* up = item; up; up = up->parentItem()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

// Presses Tab until the item named `objectName` has the focus.
QQuickItem* tabTo(QQuickWindow* window, const QString& objectName) {
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focused = window->activeFocusItem();
        if (focused && focused->objectName() == objectName)
            return focused;
    }
    return nullptr;
}

// A core configuration whose selector offers automatic mode and these regions.
QString configWith(const QStringList& codes) {
    Json members = Json::array({"ALL-auto"});
    Json outbounds = Json::array({Json{{"type", "selector"}, {"tag", "select"}}});
    for (const QString& code : codes) {
        members.push_back(toStd(code + "-auto"));
        outbounds.push_back(
            {{"type", "urltest"}, {"tag", toStd(code + "-auto")}, {"outbounds", Json::array({"direct"})}});
    }
    outbounds[0]["outbounds"] = members;
    return toQ(Json{{"outbounds", outbounds}}.dump());
}

// A member's world: the backend answers the profile, the core's control interface answers every
// delay test, the configuration is cached for four regions, Hong Kong is the selection, and the
// first-launch dialogs are behind us.
struct MemberWorld {
    CleanProfile profile;
    ScriptedServer backend;
    ScriptedServer control;

    MemberWorld() {
        // the same configuration as the one cached below, for a connect's fresh fetch
        static const QByteArray configuration =
            proxytest::configAnswer(configWith({"US", "HK", "SG", "JP"}).toUtf8());
        backend.respond([](const QByteArray& request) -> std::optional<QByteArray> {
            if (proxytest::isConfigurationRequest(request))
                return configuration;
            if (request.startsWith("GET /v1/auth/user"))
                return ScriptedServer::answer(200, "application/json",
                                              R"({"code":0,"data":{"id":"7","is_vip":1}})");
            return ScriptedServer::answer(200, "application/json", R"({"code":1404,"message":"not here"})");
        });
        qputenv("ORVANE_API_BASE", backend.base().toUtf8());
        control.script({ScriptedServer::answer(
            200, "application/json", R"({"HK-auto":1200,"SG-auto":800,"JP-auto":950,"US-auto":2300})")});
        CoreControlClient::setBaseUrlForTests(control.base());
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true));
        QCoro::waitFor(StoredChoices::saveSelectedRegion(QStringLiteral("OTHER")));
        QCoro::waitFor(StoredChoices::setCurrentConfig(false, configWith({"US", "HK", "SG", "JP"})));
        QCoro::waitFor(StoredChoices::setCurrentProxyNodeName("HK-auto"));
        QCoro::waitFor(StoredChoices::setCurrentProxyShowName("中国香港,HK-auto"));
    }
    ~MemberWorld() {
        CoreControlClient::setBaseUrlForTests(QString());
        qunsetenv("ORVANE_API_BASE");
    }
    static void signIn() {
        Services::find<UserController>().adoptLogin(signedInWith("tok-access-test-00001"));
    }
    static ConnectionController& connection() { return Services::find<ConnectionController>(); }
};

QObject* openPopup(UiHarness& ui, const QString& name) {
    QObject* popup = ui.find(name);
    return popup && popup->property("opened").toBool() ? popup : nullptr;
}

// The node sheet, open and filled: its rows, the recommendation among them.
QObject* openedSheet(UiHarness& ui) {
    QObject* sheet = nullptr;
    const bool ready = spinUntil([&] {
        sheet = openPopup(ui, QStringLiteral("changeProxySheet"));
        if (!sheet || sheet->property("progress").toReal() < 1)
            return false;
        auto* page = qobject_cast<NodeSheetController*>(sheet->property("controller").value<QObject*>());
        return page && page->recommendedNode();
    });
    return ready ? sheet : nullptr;
}

QQuickItem* popupItemOf(QObject* popup) {
    auto* content = popup->property("contentItem").value<QQuickItem*>();
    return content ? content->parentItem() : nullptr;
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` drawn over the opaque `below`.
QColor over(const QColor& top, const QColor& below) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// Reads properties of one of the window's QML files, made on its own.
QVariantMap propertiesOf(QQmlEngine& engine, const QString& file, const QStringList& names) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/qml/") + file));
    std::unique_ptr<QObject> object(component.create());
    QVariantMap values;
    if (!object) {
        qWarning().noquote() << component.errorString();
        return values;
    }
    for (const QString& name : names)
        values.insert(name, object->property(name.toLatin1()));
    return values;
}

const QStringList kLanguages{QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("ru"),
                             QStringLiteral("vi")};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() { RecordingRunner::install(); }

    // The consent dialog, the home page and the node sheet with every kind of row, in each
    // language: whatever a user acts on is a control with a name.
    void everyControlHasAName_data() {
        QTest::addColumn<QString>("language");
        for (const QString& language : kLanguages)
            QTest::newRow(qPrintable(language)) << language;
    }
    void everyControlHasAName() {
        QFETCH(QString, language);
        MemberWorld world;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 0));
        UiHarness ui;
        ui.setLanguage(language);
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        world.signIn();

        QVERIFY(spinUntil([&] { return openPopup(ui, "consentDialog"); }));
        verifyEveryControlIsNamed(window, "consent dialog");
        if (QTest::currentTestFailed())
            return;
        const Spoken terms = spokenAs(window, ui.find("paragraphLink1"));
        QCOMPARE(terms.role, QAccessible::Link);
        QVERIFY(ui.click("acceptButton"));
        QVERIFY(spinUntil([&] { return !openPopup(ui, "consentDialog"); }));

        verifyEveryControlIsNamed(window, "home page");
        if (QTest::currentTestFailed())
            return;

        // the sheet recommends a region while connected
        QCoro::waitFor(ConnectionButtonController::instance()->toggle());
        QCOMPARE(world.connection().state(), ConnectionController::State::Started);
        QVERIFY(ui.click("nodeStrip"));
        QVERIFY(openedSheet(ui));
        verifyEveryControlIsNamed(window, "node sheet");
        if (QTest::currentTestFailed())
            return;
        // a row is one choice of several, and says which
        QQuickItem* hongKong = itemNamed(window->contentItem(), "nodeRow_HK");
        QQuickItem* singapore = itemNamed(window->contentItem(), "nodeRow_SG");
        QVERIFY(hongKong && singapore);
        QCOMPARE(spokenAs(window, hongKong).role, QAccessible::RadioButton);
        QVERIFY(QAccessible::queryAccessibleInterface(hongKong)->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(singapore)->state().checked);
        QVERIFY(spokenAs(window, hongKong).description.contains(" ms"));
    }

    // Tab to the connection button, Space connects; Return on the strip opens the node sheet,
    // whose controls Tab walks without leaving it and whose rows the arrows step through; Esc
    // closes it and gives the keyboard back to the strip; a pushed page is left by its back
    // arrow. The ring shows only for the keyboard.
    void keyboardAlone_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("disconnect");
        QTest::newRow("en") << "en"
                            << "Connect"
                            << "Disconnect";
        QTest::newRow("zh") << "zh"
                            << "连接"
                            << "断开连接";
        QTest::newRow("ru") << "ru"
                            << "Подключиться"
                            << "Отключиться";
        QTest::newRow("vi") << "vi"
                            << "Kết nối"
                            << "Ngắt kết nối";
    }
    void keyboardAlone() {
        QFETCH(QString, language);
        QFETCH(QString, connect);
        QFETCH(QString, disconnect);
        MemberWorld world;
        UiHarness ui;
        ui.setLanguage(language);
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        world.signIn();

        // Tab walks the page in reading order, Shift-Tab walks back
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            order << window->activeFocusItem()->objectName();
        }
        QCOMPARE(order, (QStringList{"vipButton", "mineButton", "connectButton", "nodeStrip"}));
        QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
        QQuickItem* button = window->activeFocusItem();
        QCOMPARE(button->objectName(), QStringLiteral("connectButton"));
        QVERIFY(button->property("visualFocus").toBool());
        QCOMPARE(spokenAs(window, button).name, connect);
        QVERIFY(QFile::exists(ui.screenshot("home-focus")));

        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(
            spinUntil([&] { return world.connection().state() == ConnectionController::State::Started; }));
        QVERIFY(runnerLog().calls.contains("start"));
        QCOMPARE(spokenAs(window, button).name, disconnect);

        QQuickItem* strip = tabTo(window, "nodeStrip");
        QVERIFY(strip);
        QTest::keyClick(window, Qt::Key_Return);
        QObject* sheet = openedSheet(ui);
        QVERIFY(sheet);
        QQuickItem* sheetItem = popupItemOf(sheet);
        QVERIFY(within(window->activeFocusItem(), sheetItem));

        // Tab stays in the sheet: its header, the recommendation, the rows, and round again
        QSet<QString> reached;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem* focused = window->activeFocusItem();
            QVERIFY2(within(focused, sheetItem), qPrintable(describe(focused)));
            reached << focused->objectName();
        }
        for (const char* name : {"sheetBackButton", "sheetRefreshButton", "autoConnectItem", "nodeRow_HK",
                                 "nodeRow_SG", "nodeRow_JP", "nodeRow_US"})
            QVERIFY2(reached.contains(name), name);

        // a click gives the focus too, but no ring: that is for the keyboard
        QVERIFY(ui.click("sheetRefreshButton"));
        QCOMPARE(window->activeFocusItem()->objectName(), QStringLiteral("sheetRefreshButton"));
        QVERIFY(!window->activeFocusItem()->property("visualFocus").toBool());

        // the arrows step through the rows and stop at the ends
        QVERIFY(tabTo(window, "autoConnectItem"));
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(window->activeFocusItem()->objectName(), QStringLiteral("nodeRow_HK"));
        QTest::keyClick(window, Qt::Key_Down);
        QQuickItem* singapore = window->activeFocusItem();
        QCOMPARE(singapore->objectName(), QStringLiteral("nodeRow_SG"));
        QVERIFY(singapore->property("visualFocus").toBool());
        QVERIFY(QFile::exists(ui.screenshot("node-sheet-focus")));
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(window->activeFocusItem()->objectName(), QStringLiteral("nodeRow_US"));
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(window->activeFocusItem()->objectName(), QStringLiteral("recommendationCard"));

        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(spinUntil([&] { return !ui.find("changeProxySheet"); }));
        QCOMPARE(window->activeFocusItem(), strip);
        QVERIFY(strip->property("visualFocus").toBool());

        // a page pushed from the keyboard: Tab reaches its back arrow, Return goes back
        QObject* stack = ui.find("appRoot")->property("stack").value<QObject*>();
        QVERIFY(tabTo(window, "vipButton"));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(spinUntil(
            [&] { return stack->property("depth").toInt() == 2 && !stack->property("busy").toBool(); }));
        verifyEveryControlIsNamed(window, "membership page");
        QVERIFY(tabTo(window, "vipBackButton"));
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(spinUntil([&] { return stack->property("depth").toInt() == 1; }));
    }

    // The consent's two links are reached by Tab and followed with Return or Space, each to its
    // own document.
    void consentLinksByKeyboard() {
        CleanProfile profile;
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        QVERIFY(spinUntil([&] { return openPopup(ui, "consentDialog"); }));
        UrlRecorder browser;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });

        QVERIFY(tabTo(window, "paragraphLink1"));
        QVERIFY(QFile::exists(ui.screenshot("consent-link-focus")));
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(tabTo(window, "paragraphLink2"));
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(browser.opened,
                 (QList<QUrl>{QUrl(Shell::instance()->legalUrl(1)), QUrl(Shell::instance()->legalUrl(2))}));
        QVERIFY(openPopup(ui, "consentDialog"));
    }

    // Esc closes a dialog exactly when a tap beside it may: never the consent, the update
    // prompt, the welcome or the account-offline notice, which only their buttons close.
    void escapeClosesWhatMayBeDismissed_data() {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<bool>("closes");
        QTest::newRow("announcement") << "announcementNotice" << true;
        QTest::newRow("membership expired") << "membershipExpiredNotice" << true;
        QTest::newRow("trial") << "trialNotice" << true;
        QTest::newRow("membership granted") << "membershipGrantedNotice" << true;
        QTest::newRow("welcome") << "welcomeNotice" << false;
        QTest::newRow("account offline") << "accountOfflineNotice" << false;
        QTest::newRow("update prompt") << "updateDialog" << false;
        QTest::newRow("consent") << "consentDialog" << false;
    }
    void escapeClosesWhatMayBeDismissed() {
        QFETCH(QString, popup);
        QFETCH(bool, closes);
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, popup == "consentDialog" ? 0 : 1));
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, popup != "welcomeNotice"));
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        auto& notices = Services::find<AppNotificationController>();
        const QHash<QString, std::function<void()>> raise{
            {"announcementNotice", [&] { notices.setMaintenanceMessage("Maintenance tonight."); }},
            {"membershipExpiredNotice", [&] { notices.setShowVipExpired(true); }},
            {"trialNotice", [&] { notices.setShowTrial(true); }},
            {"membershipGrantedNotice", [&] { notices.setShowOpenVip(true); }},
            {"welcomeNotice", [&] { notices.setShowWelcome(true); }},
            {"accountOfflineNotice", [&] { notices.setForceOfflineMessage("Signed out elsewhere."); }},
            {"updateDialog", [] { Shell::instance()->showHasNewVersion(); }},
        };
        if (raise.contains(popup))
            raise[popup]();
        QVERIFY(spinUntil([&] { return openPopup(ui, popup); }));
        QObject* dialog = openPopup(ui, popup);
        QVERIFY(within(window->activeFocusItem(), popupItemOf(dialog)));
        verifyEveryControlIsNamed(window, qPrintable(popup));

        QTest::keyClick(window, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (closes)
            QVERIFY(spinUntil([&] { return !openPopup(ui, popup); }));
        else
            QVERIFY(openPopup(ui, popup));
    }

    // Text against what it is drawn on, at least 4.5:1 (WCAG AA for normal text): the palette's
    // text roles on the page, the cards, the node sheet and the notices; dark text on the accent
    // fill; the delay colours on the sheet; each notice's accent as its title. A notice's filled
    // button is white on the notice's accent by design, and falls short (listed, expected to fail).
    void textIsReadable_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");

        CleanProfile profile;
        UiHarness ui;
        QVERIFY(Colors::isDarkMode());
        const QColor bg = Colors::bgColor(), surface = Colors::surfaceColor();
        const QVariantMap sheet =
            propertiesOf(ui.engine(), "pages/change_proxy/ChangeProxySheet.qml", {"panelTopColor"});
        const QVariantMap glass = propertiesOf(ui.engine(), "pages/change_proxy/NodeGlassCard.qml", {"fill"});
        QVERIFY(sheet.value("panelTopColor").value<QColor>().isValid());
        // rows sit on frosted cards; the panel is lightest at its top
        const QColor card =
            over(glass.value("fill").value<QColor>(), sheet.value("panelTopColor").value<QColor>());

        struct Role {
            const char* name;
            QColor colour;
        };
        const QList<Role> textRoles{{"fontColor", Colors::fontColor()},
                                    {"secondaryFontColor", Colors::secondaryFontColor()},
                                    {"priColor", Colors::priColor()}};
        const QList<Role> backgrounds{{"bgColor", bg}, {"surfaceColor", surface}, {"node sheet card", card}};
        for (const Role& text : textRoles) {
            for (const Role& background : backgrounds)
                QTest::addRow("%s on %s", text.name, background.name) << text.colour << background.colour;
        }
        QTest::newRow("bgColor on priColor (filled buttons)") << bg << Colors::priColor();
        using Delay = NodeSheetController::DelayColour;
        for (auto [name, delay] :
             {std::pair{"green", Delay::Green}, {"orange", Delay::Orange}, {"red", Delay::Red}})
            QTest::addRow("%s delay on node sheet card", name)
                << NodeSheetController::colourOf(delay) << card;

        for (const char* notice : {"AnnouncementNotice", "MembershipExpiredNotice", "WelcomeNotice",
                                   "TrialNotice", "MembershipGrantedNotice", "AccountOfflineNotice"}) {
            const QVariantMap colours =
                propertiesOf(ui.engine(), QStringLiteral("notices/%1.qml").arg(notice),
                             {"accent", "cardStartColor", "cardEndColor"});
            const QColor accent = colours.value("accent").value<QColor>();
            QVERIFY(accent.isValid());
            for (const char* end : {"cardStartColor", "cardEndColor"}) {
                const QColor cardColour = colours.value(end).value<QColor>();
                QTest::addRow("%s: fontColor on %s", notice, end) << Colors::fontColor() << cardColour;
                QTest::addRow("%s: secondaryFontColor on %s", notice, end)
                    << Colors::secondaryFontColor() << cardColour;
                QTest::addRow("%s: accent title on %s", notice, end) << accent << cardColour;
            }
            QTest::addRow("%s: white on the filled button", notice) << QColor(Qt::white) << accent;
        }
    }
    void textIsReadable() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        if (row.endsWith("white on the filled button"))
            QEXPECT_FAIL("", "a notice's filled button is white on its accent by design", Continue);
        const double ratio = contrast(text, background);
        qInfo().noquote() << QStringLiteral("%1 %2 on %3: %4:1")
                                 .arg(row, text.name(), background.name())
                                 .arg(ratio, 0, 'f', 2);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 2)));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The interface always runs with a catalogue; English unless a test picks another.
    auto english = AppLocalizations::lookupAppLocalizations("en");
    QCoreApplication::installTranslator(english.get());
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_accessibility.moc"
