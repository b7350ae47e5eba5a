// The interface language: which language the language page marks, a choice on the page (the
// window, the tray and the stored choice follow at once), the same choice from the terminal
// with an open node sheet, following the system's language, and sharing without a share sheet.
#include "LanguageCommands.h"
#include "NodeSheetController.h"
#include "TestSupport.h"
#include "Tray.h"
#include "UiHarness.h"
#include "presentation/LanguageChoice.h"
#include "presentation/LoadingOverlay.h"
#include "presentation/ShareUtil.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/ServiceRegistry.h"
#include "utils/Settings.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;

namespace {

const QString kLanguagePage = QStringLiteral("qrc:/qt/qml/Orvane/qml/pages/settings/LanguagePage.qml");

// A core configuration whose selector offers automatic mode and these regions.
QString configWith(const QStringList& codes) {
    QStringList members{"\"ALL-auto\""};
    QStringList outbounds;
    for (const QString& code : codes) {
        members << QStringLiteral("\"%1-auto\"").arg(code);
        outbounds << QStringLiteral(R"({"type":"urltest","tag":"%1-auto","outbounds":["direct"]})").arg(code);
    }
    outbounds.prepend(
        QStringLiteral(R"({"type":"selector","tag":"select","outbounds":[%1]})").arg(members.join(',')));
    return QStringLiteral(R"({"outbounds":[%1]})").arg(outbounds.join(','));
}

// Pushes a page onto the window's stack, as the settings page opens the language page.
QQuickItem* pushPage(UiHarness& ui, const QString& url) {
    QObject* root = ui.find("appRoot");
    if (!root)
        return nullptr;
    // 0: StackView.Immediate, no transition
    QQmlExpression push(ui.engine().rootContext(), root,
                        QStringLiteral("stack.push(\"%1\", {}, 0)").arg(url));
    auto* page = qobject_cast<QQuickItem*>(qvariant_cast<QObject*>(push.evaluate()));
    if (push.hasError())
        qWarning() << push.error();
    return page;
}

// Every text the window shows right now (items hidden by an invisible parent left out).
void collectTexts(QQuickItem* item, QStringList& texts) {
    if (!item || !item->isVisible())
        return;
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}
QStringList shownTexts(QQuickWindow* window) {
    QStringList texts;
    collectTexts(window->contentItem(), texts);
    return texts;
}

// Clicks an item of the window in its middle.
bool clickItem(QQuickWindow* window, const QString& objectName) {
    QQuickItem* item = findItem(window->contentItem(), objectName);
    if (!item || !item->isVisible())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

QString markOf(QQuickWindow* window, const QString& code) {
    QQuickItem* mark = findItem(window->contentItem(), "languageMark_" + code);
    return mark ? mark->property("name").toString() : QString();
}

// A clean profile whose first-launch consent is given (its dialog would take the clicks).
struct Profile {
    CleanProfile clean;
    Profile() {
        QCoro::waitFor(Preferences::getInstance());
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
    }
};

QString stored(const QString& key) {
    return Preferences::getData<QString>(key, QString());
}

QStringList trayLabels(const AppTray& tray) {
    QStringList labels;
    for (const AppTray::Item& item : tray.currentItems())
        labels << item.label;
    return labels;
}

void saveScreen(QQuickWindow* window, const QString& name) {
    spin(400); // the press highlight fades
    QDir().mkpath(screensDir());
    QVERIFY(window->grabWindow().save(QStringLiteral("%1/%2.png").arg(screensDir(), name)));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // The page marks the stored choice's language, whatever the interface shows; a stored
    // language we do not have, or nothing, marks English.
    void pageMarksTheStoredLanguage_data() {
        QTest::addColumn<QVariant>("lan");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("marked");
        QTest::newRow("nothing stored, Chinese interface") << QVariant() << "zh"
                                                           << "en";
        QTest::newRow("zh_CN") << QVariant("zh_CN") << "en"
                               << "zh";
        QTest::newRow("de") << QVariant("de") << "en"
                            << "en";
        QTest::newRow("empty") << QVariant("") << "en"
                               << "en";
        QTest::newRow("ru") << QVariant("ru") << "en"
                            << "ru";
    }
    void pageMarksTheStoredLanguage() {
        QFETCH(QVariant, lan);
        QFETCH(QString, interface);
        QFETCH(QString, marked);
        Profile profile;
        if (lan.isValid())
            QCoro::waitFor(Preferences::setData(PrefKeys::lan, lan));
        UiHarness ui;
        ui.setLanguage(interface);
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        QVERIFY(pushPage(ui, kLanguagePage));
        QVERIFY(spinUntil([&] { return !markOf(window, "ru").isEmpty(); }));
        for (const QString code : {"en", "vi", "zh", "ru"})
            QCOMPARE(markOf(window, code), code == marked ? "check_circle" : "radio_button_unchecked");
        // opening the page stores nothing
        QCOMPARE(stored(PrefKeys::lan), lan.toString());
    }

    // A choice on the page: the page itself, the home page under it and the tray switch at once,
    // and the choice is stored. Each language's page is kept as a screenshot.
    void choosingOnThePage() {
        Profile profile;
        QCoro::waitFor(StoredChoices::setCurrentProxyShowName("Auto Connect,ALL-auto"));
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        AppTray tray(nullptr);
        QCoro::waitFor(tray.initSystemTray(nullptr)); // no start-up catalogue: the built-in labels
        QCOMPARE(trayLabels(tray), (QStringList{"显示", "隐藏", "复制终端代理设置", "退出"}));
        QQuickItem* strip = findItem(window->contentItem(), "nodeStrip");
        QVERIFY(strip);
        QCOMPARE(strip->property("title").toString(), "Auto Connect");
        QVERIFY(shownTexts(window).contains("Switch Node"));

        QQuickItem* page = pushPage(ui, kLanguagePage);
        QVERIFY(page);
        QVERIFY(spinUntil([&] { return !markOf(window, "vi").isEmpty(); }));
        QVERIFY(shownTexts(window).contains("Language"));
        QVERIFY(clickItem(window, "language_vi"));
        QCOMPARE(markOf(window, "vi"), "check_circle");
        QCOMPARE(markOf(window, "en"), "radio_button_unchecked");
        const QStringList texts = shownTexts(window);
        QVERIFY2(texts.contains("Ngôn ngữ"), qPrintable(texts.join(" | ")));
        QVERIFY(!texts.contains("Language"));
        QCOMPARE(trayLabels(tray), (QStringList{"Hiện", "Ẩn", "复制终端代理设置", "Thoát"}));
        QVERIFY(spinUntil([] { return stored(PrefKeys::lan) == "vi"; }));
        QVERIFY(spinUntil([] { return stored(PrefKeys::language) == "Tiếng Việt"; }));
        saveScreen(window, "language-page-vi");

        // the home page under the language page was redrawn in Vietnamese too
        QCOMPARE(strip->property("title").toString(), "Tự động kết nối");
        QVERIFY(clickItem(window, "backButton"));
        QVERIFY(spinUntil([&] { return !findItem(window->contentItem(), "languagePage"); }));
        QVERIFY(spinUntil([&] { return shownTexts(window).contains("Chuyển nút"); }));
        QVERIFY(!shownTexts(window).contains("Switch Node"));

        // the other three, from the page again; choosing the marked language runs it all again
        page = pushPage(ui, kLanguagePage);
        QVERIFY(spinUntil([&] { return markOf(window, "vi") == "check_circle"; }));
        const QList<std::pair<QString, QString>> others{
            {"zh", "语言"}, {"ru", "Язык"}, {"en", "Language"}, {"en", "Language"}};
        for (const auto& [code, title] : others) {
            QSignalSpy chosen(&Services::shared<LanguageChoice>(), &LanguageChoice::chosen);
            QVERIFY(clickItem(window, "language_" + code));
            QCOMPARE(chosen.size(), 1);
            QVERIFY(spinUntil([&] { return shownTexts(window).contains(title); }));
            QVERIFY(spinUntil([&] { return stored(PrefKeys::lan) == code; }));
            QCOMPARE(stored(PrefKeys::language), LanguageChoice::nameOf(code));
            QCOMPARE(AppLocalizations::currentLanguage(), code);
            saveScreen(window, "language-page-" + code);
        }
        QCOMPARE(trayLabels(tray), (QStringList{"Show", "Hide", "复制终端代理设置", "Exit"}));
    }

    // The terminal's choice takes the page's path: an open node sheet renames its regions and
    // relabels its badges at once, and status reports the language.
    void terminalChoiceRetranslatesAnOpenSheet() {
        Profile profile;
        QCoro::waitFor(StoredChoices::saveSelectedRegion(QStringLiteral("OTHER")));
        QCoro::waitFor(StoredChoices::setCurrentConfig(false, configWith({"HK", "SG", "US"})));
        QCoro::waitFor(StoredChoices::setCurrentProxyNodeName("HK-auto"));
        QCoro::waitFor(StoredChoices::setCurrentProxyShowName("中国香港,HK-auto"));
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        QQuickItem* home = findItem(window->contentItem(), "homePage");
        QVERIFY(home);
        QVERIFY(QMetaObject::invokeMethod(home, "openNodeSheet"));
        QVERIFY(spinUntil([&] { return findItem(window->contentItem(), "nodeRow_SG"); }));
        QQuickItem* hongKong = findItem(window->contentItem(), "nodeRow_HK");
        QVERIFY(hongKong);
        QVERIFY(spinUntil([&] { return shownTexts(window).contains("Singapore"); }));
        QCOMPARE(hongKong->property("badgeText").toString(), "Connected");
        QVERIFY(hongKong->property("loadText").toString().startsWith("Load: "));
        QCOMPARE(findItem(window->contentItem(), "nodeStrip")->property("title").toString(), "Hong Kong");

        const QStringList bad{"language", "de"};
        const auto refused = QCoro::waitFor(runLanguageCommand(bad));
        QVERIFY(refused);
        QCOMPARE(refused->exitCode, 2);
        QVERIFY(!QCoro::waitFor(runLanguageCommand({"status"})));

        const auto reply = QCoro::waitFor(ControlServer::run({"language", "zh"}));
        QCOMPARE(reply.exitCode, 0);
        QCOMPARE(reply.lines, QStringList{"language: zh (中文)"});
        const QStringList texts = shownTexts(window);
        QVERIFY2(texts.contains("新加坡"), qPrintable(texts.join(" | ")));
        QVERIFY(!texts.contains("Singapore"));
        QCOMPARE(hongKong->property("badgeText").toString(), qtTrId("node_connected"));
        QVERIFY(hongKong->property("badgeText").toString() != "Connected");
        QVERIFY(!hongKong->property("loadText").toString().startsWith("Load: "));
        QCOMPARE(findItem(window->contentItem(), "nodeStrip")->property("title").toString(), "中国香港");
        QVERIFY(spinUntil([] { return stored(PrefKeys::lan) == "zh"; }));
        QCOMPARE(stored(PrefKeys::language), "中文");

        const auto status = QCoro::waitFor(ControlServer::run({"status"}));
        QVERIFY2(status.lines.contains("language: zh"), qPrintable(status.lines.join('\n')));

        // the sheet closes, and its page goes once its work is done (before the services go)
        QObject* sheet = ui.find("changeProxySheet");
        QVERIFY(sheet);
        QPointer<QObject> controller = sheet->property("controller").value<QObject*>();
        QVERIFY(controller);
        QVERIFY(QMetaObject::invokeMethod(sheet, "close"));
        QVERIFY(spinUntil([&] { return controller.isNull(); }, 30000));
    }

    // A locale change reported by the system puts the interface in the system's primary
    // language (English when we do not have it); the tray and the stored choice stay.
    void followsTheSystemLanguage_data() {
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("show");
        QTest::newRow("russian") << QStringList{"ru-RU", "en-US"} << "ru"
                                 << "Показать";
        QTest::newRow("taiwanese chinese") << QStringList{"zh-TW"} << "zh"
                                           << "显示";
        QTest::newRow("german first, chinese second") << QStringList{"de-DE", "zh-CN"} << "en"
                                                      << "Show";
    }
    void followsTheSystemLanguage() {
        QFETCH(QStringList, system);
        QFETCH(QString, interface);
        QFETCH(QString, show);
        Profile profile;
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        LanguageChoice& choice = Services::shared<LanguageChoice>();
        choice.setSystemLanguages([system] { return system; });
        choice.followSystemChanges();
        AppTray tray(nullptr);
        QCoro::waitFor(tray.initSystemTray(AppLocalizations::lookupAppLocalizations("vi")));
        QVERIFY(choice.choose("vi"));
        QVERIFY(spinUntil([] { return stored(PrefKeys::lan) == "vi"; }));

        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        QCOMPARE(AppLocalizations::currentLanguage(), interface);
        QCOMPARE(qtTrId("tray_show"), show);
        QCOMPARE(trayLabels(tray).first(), "Hiện");
        QCOMPARE(stored(PrefKeys::lan), "vi");

        // other events, and locale changes of objects other than the application and its
        // windows, leave the interface alone; a change reported to the window is followed too
        choice.choose("vi");
        QSignalSpy changes(&LanguageChanges::instance(), &LanguageChanges::changed);
        QEvent other(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &other);
        QObject plain;
        QEvent local(QEvent::LocaleChange);
        QCoreApplication::sendEvent(&plain, &local);
        QCOMPARE(AppLocalizations::currentLanguage(), "vi");
        QCOMPARE(changes.size(), 0);
        QCoreApplication::sendEvent(window, &local);
        QCOMPARE(AppLocalizations::currentLanguage(), interface);
        QCOMPARE(changes.size(), 1);
    }

    // Without a share sheet the slogan and the link go to the clipboard, and a toast in the
    // interface language says so; the account menu's entry does exactly that.
    void shareWithoutAShareSheet_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("toast");
        QTest::newRow("en") << "en"
                            << "Share link copied to clipboard";
        QTest::newRow("vi") << "vi"
                            << "Đã sao chép liên kết chia sẻ";
    }
    void shareWithoutAShareSheet() {
        QFETCH(QString, language);
        QFETCH(QString, toast);
        Profile profile;
        qputenv("ORVANE_SHARE_URL", "https://share.example/download");
        UiHarness ui;
        ui.setLanguage(language);
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        QGuiApplication::clipboard()->clear();
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);

        QVERIFY(pushPage(ui, QStringLiteral("qrc:/qt/qml/Orvane/qml/pages/mine/MinePage.qml")));
        QVERIFY(spinUntil([&] {
            QQuickItem* entry = findItem(window->contentItem(), "shareEntry");
            return entry && entry->isVisible() && entry->height() > 0;
        }));
        QVERIFY(clickItem(window, "shareEntry"));
        QVERIFY(spinUntil([&] { return toasts.size() == 1; }));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "Orvane - The Official Global Network Accelerator\nhttps://share.example/download");
        QCOMPARE(toasts[0][0].value<LoadingOverlay::Kind>(), LoadingOverlay::Kind::Success);
        QCOMPARE(toasts[0][1].toString(), toast);
        QVERIFY(spinUntil([&] { return ui.find("toast")->property("visible").toBool(); }));
        if (language == u"en")
            QVERIFY(QFile::exists(ui.screenshot("share-toast")));

        // a link of its own, straight through the share facility
        QCoro::waitFor(ShareUtil::shareLinkWithLogo("https://other.example/x"));
        QCOMPARE(QGuiApplication::clipboard()->text(), ShareUtil::kShareText + "\nhttps://other.example/x");
        QCOMPARE(toasts.size(), 2);
        qunsetenv("ORVANE_SHARE_URL");
    }
};

QTEST_MAIN(LanguageTest)
#include "test_language.moc"
