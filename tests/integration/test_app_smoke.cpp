// The client as a whole: its window is on screen before the services start, it gets through
// start-up and stops cleanly on a signal.
#include "TestSupport.h"

#include <QProcess>
#include <csignal>

using namespace testsupport;

class AppSmokeTest : public QObject {
    Q_OBJECT

private slots:
    void startsWindowFirstAndStopsCleanly() {
        CleanProfile profile;
        profile.useOwnRuntimeDir();
        QProcess app;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_LOG", "debug");
        env.insert("ORVANE_REPORT_FIRST_FRAME", "1");
        // nothing listens here: start-up must not depend on the backend being reachable
        env.insert("ORVANE_API_BASE", "http://127.0.0.1:9/api");
        env.insert("ORVANE_HOST_FILE_URL", "http://127.0.0.1:9/host_bl.txt");
        env.insert("ORVANE_TRACE_URL", "http://127.0.0.1:9/cdn-cgi/trace");
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray out;
        connect(&app, &QProcess::readyRead, [&] { out += app.readAll(); });
        app.start(programPath("orvane"), {});
        QVERIFY(app.waitForStarted());
        QVERIFY2(spinUntil([&] { return out.contains("home-frame"); }, 20000), out.constData());
        // the wash is drawn before the preference store is even opened; the root after start-up
        const qsizetype firstFrame = out.indexOf("first-frame");
        QVERIFY2(firstFrame >= 0 && firstFrame < out.indexOf("preference store opened"), out.constData());
        QVERIFY2(out.indexOf("start-up complete") < out.indexOf("home-frame"), out.constData());
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(10000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(AppSmokeTest)
#include "test_app_smoke.moc"
