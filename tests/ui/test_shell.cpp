// The application shell: palette, catalogue choice, tray, window options, first-launch
// consent and the update prompt — with screenshots of the dialogs in every language.
#include "AppServices.h"
#include "Colors.h"
#include "Shell.h"
#include "Startup.h"
#include "TestSupport.h"
#include "Tray.h"
#include "UiHarness.h"
#include "connection/NetworkWatcher.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QPalette>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>

using namespace testsupport;

namespace {

QPalette paletteWithWindow(QColor window) {
    QPalette p = QGuiApplication::palette();
    p.setColor(QPalette::Window, window);
    return p;
}

bool popupOpen(UiHarness& ui, const char* name) {
    QObject* popup = ui.find(QString::fromLatin1(name));
    return popup && popup->property("opened").toBool();
}

// Child mode: load the window, wait for the consent dialog and decline it.
int declineInChild() {
    CleanProfile profile;
    QCoro::waitFor(Preferences::getInstance());
    UiHarness ui;
    if (!ui.loadMain())
        return 3;
    if (!spinUntil([&] { return popupOpen(ui, "consentDialog"); }))
        return 4;
    QTimer::singleShot(0, [&ui] { ui.click("declineButton"); });
    return QCoreApplication::exec(); // declining ends the loop with -1
}

// The font files the process has mapped: the faces Qt holds open.
QSet<QString> mappedFontFiles() {
    QSet<QString> files;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
        if (line.contains('/') &&
            (path.endsWith(u".ttf") || path.endsWith(u".ttc") || path.endsWith(u".otf")))
            files.insert(path);
    }
    return files;
}

} // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void init() { RecordingRunner::install(); }

    // A closed page gives back the fonts only it drew with: the language page's "中文" opens a
    // CJK face in every language, and it goes with the page. First of the window's cases, so
    // that no earlier one has opened that face in this process.
    void closedPageLetsGoOfItsFonts() {
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("no /proc/self/maps to see the open font files in");
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        QObject* root = ui.find(QStringLiteral("appRoot"));
        QVERIFY(root);
        QVERIFY(!window->grabWindow().isNull());
        const QSet<QString> home = mappedFontFiles();

        QMetaObject::invokeMethod(
            root, "openPage",
            Q_ARG(QVariant, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/qml/pages/settings/LanguagePage.qml"))));
        QVERIFY(spinUntil([&] { return findItem(window->contentItem(), QStringLiteral("language_zh")); }));
        QVERIFY(!window->grabWindow().isNull());
        const QSet<QString> pageOnly = mappedFontFiles() - home;
        if (pageOnly.isEmpty())
            QSKIP("the page drew with no font of its own: no CJK font is installed");

        QMetaObject::invokeMethod(root, "closeTopPage");
        QVERIFY2(spinUntil([&] { return !mappedFontFiles().intersects(pageOnly); }),
                 qPrintable(QStringList(pageOnly.values()).join(u' ')));
        // the home page draws on with its own faces
        QVERIFY(!window->grabWindow().isNull());
        QVERIFY((mappedFontFiles() - home).isEmpty());
    }

    // The product runs dark on any desktop, from the first colour read.
    void paletteIsDarkOnALightDesktop() {
        CleanProfile profile;
        const QPalette system = QGuiApplication::palette();
        QGuiApplication::setPalette(paletteWithWindow(Qt::white));
        const QList<std::pair<QColor, QRgb>> dark{{Colors::bgColor(), 0xFF0A0E1A},
                                                  {Colors::surfaceColor(), 0xFF2F3F59},
                                                  {Colors::fontColor(), 0xFFE0E6ED},
                                                  {Colors::priColor(), 0xFF49BBD3},
                                                  {Colors::secondaryFontColor(), 0xFFB8BCC4},
                                                  {Colors::dividerColor(), 0xFF2A3441},
                                                  {Colors::secondaryColor(), 0xFF4A90E2},
                                                  {Colors::borderColor(), 0xFF374151},
                                                  {Colors::warningColor(), 0xFFDC9731}};
        for (const auto& [colour, expected] : dark)
            QCOMPARE(colour, QColor::fromRgba(expected));
        QVERIFY(qAbs(Colors::shadowColor().alphaF() - 0.3) < 0.01);
        QGuiApplication::setPalette(system);

        // and start-up stores the mode for whoever reads the preferences
        UiHarness ui;
        UiHarness::startServices();
        QCOMPARE(Preferences::getData<int>(PrefKeys::themeMode, 0), 2);
    }

    void interfaceLanguageFollowsTheSystem_data() {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("language");
        QTest::newRow("german only") << QStringList{"de-DE"} << "en";
        QTest::newRow("german then russian") << QStringList{"de-DE", "ru-RU"} << "ru";
        QTest::newRow("traditional chinese") << QStringList{"zh-Hant-TW"} << "zh";
        QTest::newRow("vietnamese") << QStringList{"vi-VN"} << "vi";
    }
    void interfaceLanguageFollowsTheSystem() {
        QFETCH(QStringList, preferred);
        QFETCH(QString, language);
        QCOMPARE(AppLocalizations::startupLanguage(preferred), language);
    }

    // The tray's catalogue comes from the stored "lan", else the system locale; an unsupported
    // or malformed value leaves the built-in Chinese labels.
    void trayLabels_data() {
        QTest::addColumn<QVariant>("lan");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QStringList>("labels");
        const QString copy = QStringLiteral("复制终端代理设置");
        // a system language we have no catalogue for: the interface falls back to English, and so
        // does the tray
        QTest::newRow("nothing stored, german system")
            << QVariant() << "de_DE" << QStringList{"Show", "Hide", copy, "Exit"};
        QTest::newRow("nothing stored, english system")
            << QVariant() << "en_US" << QStringList{"Show", "Hide", copy, "Exit"};
        // the interface chooses English under a locale no catalogue has; the tray speaks as it does
        QTest::newRow("nothing stored, locale C")
            << QVariant() << "C" << QStringList{"Show", "Hide", copy, "Exit"};
        QTest::newRow("nothing stored, vietnamese system")
            << QVariant() << "vi_VN" << QStringList{"Hiện", "Ẩn", copy, "Thoát"};
        QTest::newRow("zh_CN") << QVariant("zh_CN") << "en_US" << QStringList{"显示", "隐藏", copy, "退出"};
        QTest::newRow("ru") << QVariant("ru") << "en_US" << QStringList{"Показать", "Скрыть", copy, "Выход"};
        QTest::newRow("vi") << QVariant("vi") << "en_US" << QStringList{"Hiện", "Ẩn", copy, "Thoát"};
        QTest::newRow("unsupported de")
            << QVariant("de") << "en_US" << QStringList{"显示", "隐藏", copy, "退出"};
        QTest::newRow("deprecated iw")
            << QVariant("iw") << "en_US" << QStringList{"显示", "隐藏", copy, "退出"};
        QTest::newRow("malformed zh_")
            << QVariant("zh_") << "en_US" << QStringList{"显示", "隐藏", copy, "退出"};
    }
    void trayLabels() {
        QFETCH(QVariant, lan);
        QFETCH(QString, system);
        QFETCH(QStringList, labels);
        auto catalogue = AppLocalizations::trayCatalogue(
            lan.isValid() ? std::optional(lan.toString()) : std::nullopt,
            AppLocalizations::startupLanguage({system})); // the interface's language on that system
        QStringList got;
        QStringList keys;
        for (const AppTray::Item& item : AppTray::menuItems(catalogue.get())) {
            got << item.label;
            keys << item.key;
        }
        QCOMPARE(got, labels);
        QCOMPARE(keys, (QStringList{"show_app", "hide_app", "copy_terminal_proxy", "exit_app"}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AppLocalizations::lookupAppLocalizations("de"));
    }

    void copyPutsSixLinesOnTheClipboard() {
        CleanProfile profile;
        AppTray tray(nullptr);
        QCoro::waitFor(tray.initSystemTray(AppLocalizations::lookupAppLocalizations("en")));
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);
        tray.onTrayMenuItemClick("copy_terminal_proxy");
        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(text.split('\n').size(), 6);
        QVERIFY(!text.endsWith('\n'));
        QVERIFY(text.startsWith("export http_proxy=http://127.0.0.1:17890\nexport https_proxy="));
        QVERIFY(text.endsWith("export ALL_PROXY=socks5://127.0.0.1:17890"));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0][1].toString(), QStringLiteral("Copied successfully"));

        // a later language change relabels the menu, but the toast keeps the start-up language
        auto vi = AppLocalizations::lookupAppLocalizations("vi");
        QCoro::waitFor(tray.updateTrayMenu(vi.get()));
        QCOMPARE(tray.currentItems()[0].label, QStringLiteral("Hiện"));
        tray.onTrayMenuItemClick("copy_terminal_proxy");
        QCOMPARE(toasts[1][1].toString(), QStringLiteral("Copied successfully"));
        tray.onTrayMenuItemClick("no_such_key"); // does nothing
    }

    void exitStopsTheCoreBeforeTheWindowCloses() {
        CleanProfile profile;
        setConnected(true);
        ConnectionController& connection = recordedConnection();
        runnerLog().stopDelayMs = 300;
        QWindow window;
        window.show();
        AppTray tray(&window);
        bool quit = false;
        tray.setQuit([&] { quit = true; });
        connect(&tray, &AppTray::exited, [&] { runnerLog().calls << "window closed"; });
        tray.onTrayMenuItemClick("exit_app");
        QVERIFY(spinUntil([&] { return quit; }));
        const QStringList calls = runnerLog().calls;
        QVERIFY(calls.indexOf("stopped") >= 0);
        QVERIFY(calls.indexOf("stopped") < calls.indexOf("window closed"));
        QCOMPARE(connection.state(), ConnectionController::State::Stopped);
        QVERIFY(!window.isVisible());
    }

    void windowIsFixedAndCentred() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        window->showMaximized();
        setWindow(window);
        QVERIFY(spinUntil([&] { return window->size() == QSize(390, 670); }));
        QCOMPARE(window->minimumSize(), QSize(390, 670));
        QCOMPARE(window->maximumSize(), QSize(390, 670));
        QCOMPARE(window->geometry().center(), window->screen()->availableGeometry().center());
    }

    void consentIsAskedUntilAccepted() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::getInstance());
        {
            UiHarness ui;
            QVERIFY(ui.loadMain());
            QVERIFY(spinUntil([&] { return popupOpen(ui, "consentDialog"); }));
            QVERIFY(ui.click("acceptButton"));
            QCOMPARE(Preferences::getData<int>(PrefKeys::userConsentAccepted, 0), 1);
            QVERIFY(spinUntil([&] { return !popupOpen(ui, "consentDialog"); }));
            // answered: the dialog and its blur are let go
            QVERIFY(spinUntil([&] { return !ui.find("consentDialog"); }));
        }
        UiHarness again;
        QVERIFY(again.loadMain());
        QVERIFY(spinUntil([&] {
            return again.find("appRoot") && again.find("appRoot")->property("consentChecked").toBool();
        }));
        QVERIFY(!popupOpen(again, "consentDialog"));
    }

    void decliningConsentEndsTheProcess() {
        CleanProfile profile;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--decline-consent"});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 255); // -1
    }

    void updatePromptClosesOnlyByItsButtons() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        qputenv("ORVANE_UPDATE_URL", "macappstore://apps.apple.com/app/id0");
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        Shell::instance()->showHasNewVersion();
        QVERIFY(spinUntil([&] { return popupOpen(ui, "updateDialog"); }));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); // outside the card
        QCoreApplication::processEvents();
        QVERIFY(popupOpen(ui, "updateDialog"));
        // a non-web update link is refused rather than handed to the system
        QVERIFY(ui.click("updateButton"));
        QVERIFY(spinUntil([&] { return !popupOpen(ui, "updateDialog"); }));
        QVERIFY(!Shell::instance()->openUrl("macappstore://apps.apple.com/app/id0"));
        QVERIFY(!Shell::instance()->openUrl("file:///etc/passwd"));
        qunsetenv("ORVANE_UPDATE_URL");
    }

    // On a light desktop the window's very first frame is already the dark background.
    void firstFrameIsDarkOnALightDesktop() {
        CleanProfile profile;
        const QPalette system = QGuiApplication::palette();
        QGuiApplication::setPalette(paletteWithWindow(Qt::white));
        UiHarness ui;
        QQuickWindow* window = Shell::loadWindow(ui.engine());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage frame = window->grabWindow();
        QGuiApplication::setPalette(system);
        QCOMPARE(frame.pixelColor(frame.width() / 2, frame.height() / 2), QColor::fromRgba(0xFF0A0E1A));
    }

    // The menu opens once per click: by the platform where it opens it itself, by hand
    // elsewhere, at the cursor when the tray host gives no icon geometry.
    void trayMenuOpensOnce_data() {
        QTest::addColumn<bool>("macOS");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QList<QPoint>>("popups");
        const QRect icon(100, 0, 22, 22);
        const QList<QPoint> none;
        QTest::newRow("macOS, click") << true << int(QSystemTrayIcon::Trigger) << icon << none;
        QTest::newRow("macOS, context") << true << int(QSystemTrayIcon::Context) << icon << none;
        QTest::newRow("Linux, click")
            << false << int(QSystemTrayIcon::Trigger) << icon << QList<QPoint>{icon.bottomLeft()};
        QTest::newRow("Linux, click, no geometry")
            << false << int(QSystemTrayIcon::Trigger) << QRect() << QList<QPoint>{QPoint(640, 12)};
        QTest::newRow("Linux, context") << false << int(QSystemTrayIcon::Context) << icon << none;
        QTest::newRow("Linux, double click") << false << int(QSystemTrayIcon::DoubleClick) << icon << none;
    }
    void trayMenuOpensOnce() {
        QFETCH(bool, macOS);
        QFETCH(int, reason);
        QFETCH(QRect, icon);
        QFETCH(QList<QPoint>, popups);
        AppTray tray(nullptr);
        QList<QPoint> shown;
        tray.setMenuPopup([&](QPoint at) { shown << at; });
        tray.setMacOS(macOS);
        tray.onActivated(QSystemTrayIcon::ActivationReason(reason), icon, QPoint(640, 12));
        QCOMPARE(shown, popups);
    }

    // The legal page hands its address to the browser as it is made, before any transition, and
    // never stays: on the page stack, or above the dialog that asked for it.
    void legalPageOpensAndGoesAtOnce() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        UiHarness ui;
        QVERIFY(ui.loadMain());
        UrlRecorder browser;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        QObject* root = ui.find(QStringLiteral("appRoot"));
        QVERIFY(root);
        auto* stack = root->property("stack").value<QObject*>();

        QMetaObject::invokeMethod(root, "openLegalDocument", Q_ARG(QVariant, 1), Q_ARG(QVariant, false));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(Shell::instance()->legalUrl(1))});
        QVERIFY(!stack->property("busy").toBool()); // no transition
        QVERIFY(spinUntil([&] { return stack->property("depth").toInt() == 1; }));

        QMetaObject::invokeMethod(root, "openLegalDocument", Q_ARG(QVariant, 2), Q_ARG(QVariant, true));
        QCOMPARE(browser.opened.size(), 2);
        auto* page = qobject_cast<QQuickItem*>(ui.find(QStringLiteral("agreementPage")));
        QVERIFY(page);
        QCOMPARE(page->parentItem()->metaObject()->className(), "QQuickOverlay"); // above dialogs
        QCOMPARE(stack->property("depth").toInt(), 1);
        QVERIFY(spinUntil([&] { return !ui.find(QStringLiteral("agreementPage")); }));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // A press anywhere but on the text field being typed into ends the typing, even on a page
    // that takes every press itself.
    void pressOutsideATextFieldEndsTyping() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        QQmlComponent component(&ui.engine());
        component.setData("import QtQuick.Controls\nTextField { x: 20; y: 200; width: 200; height: 40 }",
                          QUrl());
        std::unique_ptr<QQuickItem> field(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY(field);
        field->setParentItem(qobject_cast<QQuickItem*>(ui.find(QStringLiteral("homePage"))));
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 220)); // on the field
        QVERIFY(field->hasActiveFocus());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(360, 460)); // on the page
        QVERIFY(!field->hasActiveFocus());
    }

    void dialogScreenshots_data() {
        QTest::addColumn<QString>("language");
        for (const char* lang : {"en", "zh", "ru", "vi"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void dialogScreenshots() {
        QFETCH(QString, language);
        CleanProfile profile;
        // The welcome that follows the consent has screenshots of its own.
        QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true));
        UiHarness ui;
        ui.setLanguage(language);
        QVERIFY(ui.loadMain());
        QVERIFY(spinUntil([&] { return popupOpen(ui, "consentDialog"); }));
        QVERIFY(QFile::exists(ui.screenshot("consent")));
        ui.click("acceptButton");
        QVERIFY(spinUntil([&] { return !popupOpen(ui, "consentDialog"); }));
        Shell::instance()->showHasNewVersion();
        QVERIFY(spinUntil([&] { return popupOpen(ui, "updateDialog"); }));
        QVERIFY(QFile::exists(ui.screenshot("update")));
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Success, "Copied successfully");
        ui.click("cancelButton");
        QVERIFY(QFile::exists(ui.screenshot("home-toast")));
        // a spinner asked for meanwhile replaces the toast rather than drawing over it
        LoadingOverlay::instance().showSpinner();
        QVERIFY(spinUntil([&] { return !ui.find("toast")->property("visible").toBool(); }));
        LoadingOverlay::instance().dismiss();
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--decline-consent")
        return declineInChild();
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shell.moc"
