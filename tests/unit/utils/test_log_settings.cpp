// Settings come from the build, the environment overrides them; the log never shows secrets.
#include "TestSupport.h"
#include "storage/CredentialStore.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"
#include "utils/Settings.h"

using namespace testsupport;

class LogSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void environmentOverridesBuiltInDefaults() {
        qunsetenv("ORVANE_CONFIG_KEY");
        QCOMPARE(Settings::configKey(), QStringLiteral("plovbrud-zx-wakemoti-trenchy-gop"));
        QCOMPARE(Settings::networksetupPath(), QStringLiteral("/usr/sbin/networksetup"));
        qputenv("ORVANE_API_BASE", "http://127.0.0.1:9/api");
        QCOMPARE(Settings::apiBase(), QStringLiteral("http://127.0.0.1:9/api"));
        qunsetenv("ORVANE_API_BASE");
        QVERIFY(Settings::apiBase().startsWith("https://"));
    }

    void levelsFilterLines() {
        LogCapture log;
        Log::setLevel(Log::Level::Warning);
        qCDebug(lcApp) << "quiet debug";
        qCInfo(lcApp) << "quiet info";
        qCWarning(lcApp) << "loud warning";
        Log::setLevel(Log::Level::Off);
        qCCritical(lcApp) << "silenced error";
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.contains("warning [orvane.app] loud warning"));
        QCOMPARE(Log::parseLevel("INFO"), std::optional(Log::Level::Info));
        QCOMPARE(Log::parseLevel("loud"), std::nullopt);
    }

    // Whatever path a token takes into a log line, the line that comes out has it masked.
    void tokensAndDigestsNeverReachTheOutput() {
        CleanProfile profile;
        LogCapture log;
        const QString token = "9f2c4e1ab77d4c0e8f6a1b2c3d4e5f60";
        const QString digest = "5f4dcc3b5aa765d61d8327deb882cf99";

        // stored through the credential store: registered as it passes
        LoginInfo login;
        login.token = token;
        QCoro::waitFor(StoredChoices::cacheLoginInfo(login));
        qCDebug(lcApi) << "Authorization header" << token;
        qCInfo(lcSession) << "plain mention" << token.toUpper() << token;

        // a response body logged before anyone registered its token
        qCDebug(lcApi).noquote() << R"({"code":0,"data":{"token":"abcdef0123456789fresh","id":"1"}})";
        qCDebug(lcApi).noquote() << "Authorization: abcdef0123456789fresh";

        // a password digest
        Log::registerSecret(digest);
        qCDebug(lcApi).noquote() << QString(R"({"account":"a@b.c","account_key":"%1"})").arg(digest);
        qCDebug(lcApi) << "digest" << digest;

        const QString out = log.all();
        QVERIFY(!out.contains(token));
        QVERIFY(!out.contains(digest));
        QVERIFY(!out.contains("abcdef0123456789fresh"));
        QVERIFY(out.contains(R"("token":"***")"));
        QVERIFY(out.contains(R"("id":"1")")); // the rest of the line stays readable
        QVERIFY(out.contains("a@b.c"));
    }
};

QTEST_GUILESS_MAIN(LogSettingsTest)
#include "test_log_settings.moc"
