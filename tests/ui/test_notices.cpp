// The notices over the home page: the rules that turn requests into dialogs, the six dialogs
// in every language (with screenshots), and the producers that raise them, against the
// reference backend.
#include "HomePageController.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "account/UserController.h"
#include "api/Requests.h"
#include "flows/AccountFlow.h"
#include "presentation/AppNotificationController.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/ConfigCipher.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QMetaEnum>
#include <QQuickItem>
#include <QSignalSpy>

using namespace testsupport;
using namespace std::chrono_literals;
using Notice = HomePageController::Notice;

namespace {

AppNotificationController& notices() {
    return Services::find<AppNotificationController>();
}

QObject* openPopup(UiHarness& ui, const QString& name) {
    QObject* popup = ui.find(name);
    return popup && popup->property("visible").toBool() ? popup : nullptr;
}

// Open, and done springing in.
bool settled(UiHarness& ui, const QString& name) {
    QObject* popup = openPopup(ui, name);
    return popup && popup->property("settled").toBool();
}

// Every visible text of the card lies inside the card, is drawn whole (not elided) and is no
// wider than the room it was given: nothing is cut off in any language.
void verifyTextsFit(QObject* popup) {
    auto* card = popup->property("contentItem").value<QQuickItem*>();
    QVERIFY(card);
    const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (QByteArray(item->metaObject()->className()).startsWith("QQuickText")) {
            const QString text = item->property("text").toString();
            const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(!item->property("truncated").toBool(), qPrintable("elided: " + text));
            QVERIFY2(item->property("contentWidth").toReal() <= item->width() + 1,
                     qPrintable("wider than its room: " + text));
            QVERIFY2(cardRect.adjusted(-1, -1, 1, 1).contains(rect), qPrintable("outside the card: " + text));
        }
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(card);
}

QString noticeName(Notice kind) {
    return QString::fromLatin1(QMetaEnum::fromType<Notice>().valueToKey(int(kind)));
}

} // namespace

class NoticesTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        for (const char* name : {"ORVANE_API_BASE", "ORVANE_HOST_FILE_URL", "ORVANE_TRACE_URL"})
            qunsetenv(name);
    }

    // What the page opens for a sequence of requests. Steps: a request ("expired", "granted",
    // "trial", "welcome", "update", "announce:TEXT", "offline:TEXT"); "close:N" (the N-th
    // notice opened closes); "trial lapses" (its hold on the guard runs out); "welcome seen"
    // (stored earlier); "mount" and "first frame" (the page starts listening and draws; rows
    // without "mount" start with it). `pending` names the requests left set afterwards.
    void rules_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("pending");
        QTest::newRow("the guard drops a second guarded request")
            << QStringList{"expired", "granted"} << QStringList{"MembershipExpired"} << QStringList{};
        QTest::newRow("closing a guarded notice frees the guard")
            << QStringList{"announce:A", "close:1", "expired"}
            << QStringList{"Announcement:A", "MembershipExpired"} << QStringList{};
        QTest::newRow("an open trial keeps others away")
            << QStringList{"trial", "expired"} << QStringList{"TrialActivated"} << QStringList{};
        QTest::newRow("the trial lets go after its time")
            << QStringList{"trial", "trial lapses", "expired"}
            << QStringList{"TrialActivated", "MembershipExpired"} << QStringList{};
        QTest::newRow("a trial closed later does not free another's guard")
            << QStringList{"trial", "trial lapses", "expired", "close:1", "granted"}
            << QStringList{"TrialActivated", "MembershipExpired"} << QStringList{};
        QTest::newRow("a trial closed early frees the guard")
            << QStringList{"trial", "close:1", "granted"}
            << QStringList{"TrialActivated", "MembershipGranted"} << QStringList{};
        QTest::newRow("unguarded notices open over others and stack")
            << QStringList{"expired", "offline:x", "offline:y", "update", "welcome", "welcome"}
            << QStringList{"MembershipExpired", "AccountOffline:x", "AccountOffline:y",
                           "UpdatePrompt",      "Welcome",          "Welcome"}
            << QStringList{};
        QTest::newRow("a blank announcement is ignored and stays set")
            << QStringList{"announce:   "} << QStringList{} << QStringList{"maintenanceMessage"};
        QTest::newRow("welcome only until it has been seen")
            << QStringList{"welcome seen", "welcome"} << QStringList{} << QStringList{};
        QTest::newRow("requests before the page listens wait for the first frame")
            << QStringList{"expired", "announce:  early", "welcome", "mount", "first frame"}
            << QStringList{"Announcement:  early", "Welcome"} << QStringList{"showVipExpired"};
        QTest::newRow("a trial from the first sign-in waits for the first frame")
            << QStringList{"trial", "mount", "first frame"} << QStringList{"TrialActivated"} << QStringList{};
    }
    void rules() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, pending);
        CleanProfile profile;
        UiHarness::startServices();
        HomePageController home;
        home.setTrialGuardTime(50ms);
        QStringList seen;
        QList<int> ids;
        connect(&home, &HomePageController::noticeRequested,
                [&](Notice kind, const QString& message, int id) {
                    seen << noticeName(kind) + (message.isEmpty() ? QString() : ':' + message);
                    ids << id;
                });
        connect(&home, &HomePageController::updatePromptRequested, [&] {
            seen << "UpdatePrompt";
            ids << 0;
        });
        AppNotificationController& n = notices();
        if (!steps.contains("mount"))
            home.start();
        for (const QString& step : steps) {
            if (step == "expired")
                n.setShowVipExpired(true);
            else if (step == "granted")
                n.setShowOpenVip(true);
            else if (step == "trial")
                n.setShowTrial(true);
            else if (step == "welcome")
                n.setShowWelcome(true);
            else if (step == "update")
                n.setHasNewVersion(true);
            else if (step.startsWith("announce:"))
                n.setMaintenanceMessage(step.section(':', 1));
            else if (step.startsWith("offline:"))
                n.setForceOfflineMessage(step.section(':', 1));
            else if (step.startsWith("close:"))
                home.dialogClosed(ids.at(step.section(':', 1).toInt() - 1));
            else if (step == "trial lapses")
                QVERIFY(spinUntil([&] { return !home.dialogShowing(); }));
            else if (step == "welcome seen")
                QCoro::waitFor(Preferences::setData(PrefKeys::welcomeDialogShown, true));
            else if (step == "mount")
                home.start();
            else if (step == "first frame")
                home.firstFrame();
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        // The welcome opens a second after its request; everything else at once.
        QVERIFY2(spinUntil([&] { return seen.size() >= opened.size(); }), qPrintable(seen.join(", ")));
        QCOMPARE(seen, opened);

        const QStringList names{"showWelcome",    "hasNewVersion",       "showOpenVip",       "showTrial",
                                "showVipExpired", "forceOfflineMessage", "maintenanceMessage"};
        QStringList stillSet;
        for (const QString& name : names) {
            const QVariant value = n.property(name.toLatin1());
            if (value.typeId() == QMetaType::Bool ? value.toBool() : !value.toString().isEmpty())
                stillSet << name;
        }
        QCOMPARE(stillSet, pending);
    }

    // Each notice in each language: how it looks (screenshots/notice-*-LANG.png), that every
    // text fits its card, that its border and glow follow the page's pulse, and which ones a
    // tap on the barrier removes at once.
    void dialogs_data() {
        QTest::addColumn<QString>("language");
        for (const char* lang : {"en", "zh", "ru", "vi"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void dialogs() {
        QFETCH(QString, language);
        struct Case {
            QString screen;
            QString popup;
            std::function<void()> raise;
            bool barrierCloses;
            QString exitButton;
        };
        const QList<Case> cases{
            {"notice-announcement", "announcementNotice",
             [] {
                 notices().setMaintenanceMessage("Scheduled maintenance tonight from 02:00 to 03:00 UTC. "
                                                 "<b>Connections may drop briefly.</b>");
             },
             true, "gotItButton"},
            {"notice-membership-expired", "membershipExpiredNotice",
             [] { notices().setShowVipExpired(true); }, true, "remindLaterButton"},
            {"notice-welcome", "welcomeNotice", [] { notices().setShowWelcome(true); }, false, "okButton"},
            {"notice-trial", "trialNotice", [] { notices().setShowTrial(true); }, true, "trialConfirmButton"},
            {"notice-membership-granted", "membershipGrantedNotice", [] { notices().setShowOpenVip(true); },
             true, "experienceNowButton"},
            {"notice-account-offline", "accountOfflineNotice",
             [] {
                 notices().setForceOfflineMessage("Signed out: this account is in use on another device.");
             },
             false, "gotItButton"},
        };

        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        UiHarness ui;
        ui.setLanguage(language);
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        QObject* backdrop = ui.find("homeBackdrop");
        QVERIFY(backdrop);

        for (const Case& c : cases) {
            c.raise();
            QVERIFY2(spinUntil([&] { return settled(ui, c.popup); }), qPrintable(c.popup));
            QObject* popup = openPopup(ui, c.popup);
            verifyTextsFit(popup);
            if (c.popup == "announcementNotice") {
                // a server's text is shown as it is, markup and all
                QCOMPARE(ui.find("noticeMessage")->property("textFormat").toInt(), int(Qt::PlainText));
            }
            if (c.popup != "accountOfflineNotice") {
                // the card breathes with the page (read together: nothing runs in between)
                const qreal pulse = backdrop->property("pulse").toReal();
                QCOMPARE(popup->findChild<QObject*>("noticeBorder")->property("opacity").toReal(),
                         0.4 * pulse);
                QCOMPARE(popup->findChild<QObject*>("noticeGlow")->property("opacity").toReal(), 0.3 * pulse);
            }
            QVERIFY(QFile::exists(ui.screenshot(c.screen)));

            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8)); // the barrier
            QCOMPARE(openPopup(ui, c.popup) == nullptr, c.barrierCloses);
            if (!c.barrierCloses) {
                QVERIFY(ui.click(c.exitButton));
                QVERIFY(openPopup(ui, c.popup)); // the exit plays first
                QVERIFY(spinUntil([&] { return !openPopup(ui, c.popup); }));
            }
            QVERIFY(spinUntil([&] { return !ui.find(c.popup); })); // gone, not just hidden
        }
    }

    // "Renew Now" plays the exit, then opens the membership page; the notice is gone for good.
    void renewOpensTheMembershipPage() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        UiHarness ui;
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        // pages pushed on the stack are its visual children only
        std::function<bool(QQuickItem*)> showsMembershipPage = [&](QQuickItem* item) {
            if (item->isVisible() && item->objectName() == "vipPage")
                return item->property("showBack").toBool(); // opened from a notice: with its back button
            const QList<QQuickItem*> children = item->childItems();
            return std::any_of(children.begin(), children.end(), showsMembershipPage);
        };
        auto membershipPage = [&] { return showsMembershipPage(window->contentItem()); };
        notices().setShowVipExpired(true);
        QVERIFY(spinUntil([&] { return settled(ui, "membershipExpiredNotice"); }));
        QVERIFY(ui.click("renewButton"));
        QVERIFY(openPopup(ui, "membershipExpiredNotice"));
        QVERIFY(!membershipPage());
        QVERIFY(spinUntil(membershipPage));
        QVERIFY(!openPopup(ui, "membershipExpiredNotice"));
    }

    // Leaving the welcome by its cross, "OK" or "Download" means it is never shown again.
    void welcomeIsLeftForGood_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("cross") << "noticeCloseButton";
        QTest::newRow("OK") << "okButton";
        QTest::newRow("Download") << "downloadButton";
    }
    void welcomeIsLeftForGood() {
        QFETCH(QString, button);
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        // an address the client refuses to hand on: no browser starts during the test
        qputenv("ORVANE_DOWNLOAD_URL", "macappstore://apps.apple.com/app/id0");
        UiHarness ui;
        ui.setLanguage("zh");
        QVERIFY(ui.loadMain());
        notices().setShowWelcome(true);
        QVERIFY(spinUntil([&] { return settled(ui, "welcomeNotice"); }));
        // the two captions read the same in every language
        QCOMPARE(ui.find("downloadButton")->property("text").toString(), QStringLiteral("Download"));
        QCOMPARE(ui.find("okButton")->property("text").toString(), QStringLiteral("OK"));
        QVERIFY(!Preferences::getData<bool>(PrefKeys::welcomeDialogShown, false));
        QVERIFY(ui.click(button));
        QVERIFY(spinUntil([&] { return !openPopup(ui, "welcomeNotice"); }));
        QVERIFY(spinUntil([] { return Preferences::getData<bool>(PrefKeys::welcomeDialogShown, false); }));
        notices().setShowWelcome(true);
        QVERIFY(!notices().showWelcome()); // taken and dropped: no second welcome
        qunsetenv("ORVANE_DOWNLOAD_URL");
    }

    // A device signed out by the server (too many devices) says so with the server's words,
    // or with the catalogue's when the server gave none.
    void forcedSignOutShowsTheServersMessage() {
        CleanProfile profile;
        Backend backend({"--fixed-code", "111111", "--device-limit", "1"});
        QVERIFY2(backend.started(), qPrintable(backend.log()));
        backend.useForClient();
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        const LoginInfo mine = emailLogin("neo@example.test", "dev-mine");
        QCoro::waitFor(StoredChoices::cacheLoginInfo(mine));
        UiHarness ui;
        QVERIFY(ui.loadMain());
        UserController& session = Services::find<UserController>();
        QVERIFY(session.isEmailAccount());

        // another device signs in to the same account and pushes this one out
        emailLogin("neo@example.test", "dev-other");
        QCoro::waitFor(Preferences::setData(PrefKeys::deviceId, QStringLiteral("dev-mine")));
        QCoro::waitFor(session.getUserInfo(true));
        QVERIFY(spinUntil([&] { return settled(ui, "accountOfflineNotice"); }));
        QCOMPARE(
            ui.find("noticeMessage")->property("text").toString(),
            QStringLiteral("signed out: this account is signed in on more devices than its plan allows"));
        QVERIFY(ui.click("gotItButton"));
        QVERIFY(spinUntil([&] { return !openPopup(ui, "accountOfflineNotice"); }));
        QVERIFY(spinUntil([&] { return session.isDeviceAccount(); }));

        QCoro::waitFor(Services::find<AccountFlow>().forcedSignOut(QString()));
        QVERIFY(spinUntil([&] { return settled(ui, "accountOfflineNotice"); }));
        QCOMPARE(ui.find("noticeMessage")->property("text").toString(),
                 QStringLiteral("This account is signed in on too many devices, so this device has been "
                                "signed out."));
    }

    // The server's configuration: its announcement is shown once, not again at the next start,
    // and a newer version brings the update prompt at every start.
    void serverConfigurationNotices() {
        CleanProfile profile;
        const QString text = "Maintenance tonight, 02:00 to 03:00 UTC.";
        Backend backend({"--announcement", text, "--min-version", "99.0.0", "--trial-minutes", "60"});
        QVERIFY2(backend.started(), qPrintable(backend.log()));
        backend.useForClient();
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        // an existing member: the start raises nothing else
        QCoro::waitFor(StoredChoices::cacheLoginInfo(QCoro::waitFor(UserController::deviceLogin())));
        {
            UiHarness ui;
            QVERIFY(ui.loadMain());
            QVERIFY(spinUntil([&] { return settled(ui, "announcementNotice"); }));
            QCOMPARE(ui.find("noticeMessage")->property("text").toString(), text);
            QVERIFY(spinUntil([&] { return openPopup(ui, "updateDialog"); }));
        }

        // the next start: the page reads the configuration again
        HomePageController home;
        QSignalSpy requested(&home, &HomePageController::noticeRequested);
        QSignalSpy updates(&home, &HomePageController::updatePromptRequested);
        QSignalSpy configurationRead(&home, &HomePageController::stripChanged);
        home.start();
        QVERIFY(spinUntil([&] { return !configurationRead.isEmpty(); }));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(requested.size(), 0);
        QVERIFY(notices().maintenanceMessage().isEmpty());
    }

    // A first launch on a provider that gives new accounts a trial: the consent comes first,
    // the trial notice waits under it, and accepting brings the welcome.
    void firstLaunchBringsTrialAndWelcome() {
        CleanProfile profile;
        Backend backend({"--trial-minutes", "5"});
        QVERIFY2(backend.started(), qPrintable(backend.log()));
        backend.useForClient();
        QCoro::waitFor(Preferences::getInstance());
        UiHarness ui;
        QVERIFY(ui.loadMain());
        QVERIFY(spinUntil([&] { return openPopup(ui, "consentDialog"); }));
        QVERIFY(spinUntil([&] { return settled(ui, "trialNotice"); }));
        QVERIFY(openPopup(ui, "consentDialog")->property("z").toReal() >
                openPopup(ui, "trialNotice")->property("z").toReal());
        QVERIFY(!ui.find("welcomeNotice"));
        QVERIFY(ui.click("acceptButton"));
        QVERIFY(spinUntil([&] { return settled(ui, "welcomeNotice"); }));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The interface always runs with a catalogue; English unless a test picks another.
    auto english = AppLocalizations::lookupAppLocalizations("en");
    QCoreApplication::installTranslator(english.get());
    NoticesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_notices.moc"
