// The Linux desktop proxy with the real tools on throw-away settings (a GSettings key file and
// a kioslaverc under this test's own XDG_CONFIG_HOME, never the developer's): a connect points
// GNOME or KDE at the core, a disconnect puts back exactly what the user had, a session that
// died while connected is repaired at the next start, and a desktop with neither still connects.
#include "KdeConfigInvariants.h"
#include "ProxyFixtures.h"
#include "engine/SingBoxRunner.h"
#include "platform/KdeConfigFile.h"
#include "platform/SystemProxy.h"
#include "presentation/ConnectionToasts.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"

#include <QDBusConnection>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace testsupport;
using namespace proxytest;

namespace {

using Values = QList<QPair<QString, QString>>; // key, value as the tool prints it

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        qWarning() << program << arguments << "failed:" << tool.readAllStandardError();
    QString out = QString::fromUtf8(tool.readAllStandardOutput());
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

// One desktop's proxy settings, read and written with its own tools. GNOME keys are
// "schema key", values GVariant text; KDE keys are kioslaverc [Proxy Settings] entries.
struct Desktop {
    QString facility;

    QStringList keys() const {
        if (facility == "gnome")
            return {"org.gnome.system.proxy mode",       "org.gnome.system.proxy autoconfig-url",
                    "org.gnome.system.proxy.http host",  "org.gnome.system.proxy.http port",
                    "org.gnome.system.proxy.https host", "org.gnome.system.proxy.https port",
                    "org.gnome.system.proxy.socks host", "org.gnome.system.proxy.socks port"};
        return {"ProxyType", "Proxy Config Script", "httpProxy", "httpsProxy", "socksProxy"};
    }
    QString read(const QString& key) const {
        if (facility == "gnome")
            return runTool("gsettings", QStringList{"get"} + key.split(' '));
        return runTool("kreadconfig5", {"--file", "kioslaverc", "--group", "Proxy Settings", "--key", key,
                                        "--default", "(absent)"});
    }
    void write(const QString& key, const QString& value) const {
        if (facility == "gnome")
            runTool("gsettings", QStringList{"set"} + key.split(' ') + QStringList{value});
        else
            runTool("kwriteconfig5",
                    {"--file", "kioslaverc", "--group", "Proxy Settings", "--key", key, value});
    }
    Values snapshot() const {
        Values all;
        for (const QString& key : keys())
            all << qMakePair(key, read(key));
        return all;
    }
    // What a connect leaves: manual, and every proxy leads to the core.
    Values ours() const {
        if (facility == "gnome")
            return {{"org.gnome.system.proxy mode", "'manual'"},
                    {"org.gnome.system.proxy.http host", "'127.0.0.1'"},
                    {"org.gnome.system.proxy.http port", "17890"},
                    {"org.gnome.system.proxy.https host", "'127.0.0.1'"},
                    {"org.gnome.system.proxy.https port", "17890"},
                    {"org.gnome.system.proxy.socks host", "'127.0.0.1'"},
                    {"org.gnome.system.proxy.socks port", "17890"}};
        return {{"ProxyType", "1"},
                {"httpProxy", "http://127.0.0.1 17890"},
                {"httpsProxy", "http://127.0.0.1 17890"},
                {"socksProxy", "socks://127.0.0.1 17890"}};
    }
    Values current(const Values& like) const {
        Values now;
        for (const auto& [key, value] : like)
            now << qMakePair(key, read(key));
        return now;
    }
};

// This machine as a GNOME or KDE desktop, or one with neither; settings in the profile's folder.
void becomeDesktop(const QString& facility) {
    qunsetenv("ORVANE_FAKE_MACOS_DIR");
    qputenv("XDG_CURRENT_DESKTOP", facility == "kde" ? "KDE" : facility == "gnome" ? "GNOME" : "XFCE");
    qputenv("GSETTINGS_BACKEND", facility == "none" ? "memory" : "keyfile");
}

std::unique_ptr<SingBoxRunner> readyRunner() {
    auto runner = std::make_unique<SingBoxRunner>();
    QCoro::waitFor(runner->init());
    return runner;
}

QString kioslaverc() {
    const QDir folder(qEnvironmentVariable("XDG_CONFIG_HOME"));
    folder.mkpath(".");
    return folder.filePath("kioslaverc");
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A kioslaverc as a user's may look: other groups, a comment, entries that are not ours.
const QByteArray kShapedKioslaverc = "# mine\n"
                                     "[$Version]\n"
                                     "update_info=kioslave.upd:kioslave-5.x\n"
                                     "\n"
                                     "[Cache Settings]\n"
                                     "httpProxy=not the proxy\n"
                                     "\n"
                                     "[Proxy Settings]\n"
                                     "NoProxyFor=localhost,127.0.0.1\n"
                                     "ProxyType=1\n"
                                     "httpProxy=http://proxy.corp 3128\n"
                                     "\n"
                                     "[Other]\n"
                                     "a=b\n";

QString pointedRecord() {
    return Preferences::getData<QString>(SingBoxRunner::kPointedServiceKey, {});
}

} // namespace

class DesktopProxyTest : public QObject {
    Q_OBJECT

private slots:
    void previousSettingsComeBack_data() {
        QTest::addColumn<QString>("facility");
        QTest::addColumn<Values>("previous");
        QTest::newRow("gnome, none") << "gnome" << Values{};
        QTest::newRow("gnome, manual to elsewhere")
            << "gnome" << Values{{"org.gnome.system.proxy mode", "'manual'"},
                                 {"org.gnome.system.proxy.http host", "'proxy.corp'"},
                                 {"org.gnome.system.proxy.http port", "3128"},
                                 {"org.gnome.system.proxy.https host", "'proxy.corp'"},
                                 {"org.gnome.system.proxy.https port", "3129"},
                                 {"org.gnome.system.proxy.socks host", "'socks.corp'"},
                                 {"org.gnome.system.proxy.socks port", "1080"}};
        QTest::newRow("gnome, auto with a PAC URL")
            << "gnome"
            << Values{{"org.gnome.system.proxy mode", "'auto'"},
                      {"org.gnome.system.proxy autoconfig-url", "'http://wpad.corp/wpad.dat'"}};
        QTest::newRow("kde, none") << "kde" << Values{};
        QTest::newRow("kde, manual to elsewhere") << "kde"
                                                  << Values{{"ProxyType", "1"},
                                                            {"httpProxy", "http://proxy.corp 3128"},
                                                            {"httpsProxy", "http://proxy.corp 3129"},
                                                            {"socksProxy", "socks://socks.corp 1080"}};
        QTest::newRow("kde, auto with a PAC URL")
            << "kde" << Values{{"ProxyType", "2"}, {"Proxy Config Script", "http://wpad.corp/wpad.dat"}};
    }

    // Connect, the network changes, disconnect; connect, die without a word, start again.
    void previousSettingsComeBack() {
        QFETCH(QString, facility);
        QFETCH(Values, previous);
        CleanProfile profile;
        becomeDesktop(facility);
        const Desktop desktop{facility};
        for (const auto& [key, value] : previous)
            desktop.write(key, value);
        const Values before = desktop.snapshot();

        auto runner = readyRunner();
        QCOMPARE(runner->systemProxy().facility(), facility);
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QCOMPARE(desktop.current(desktop.ours()), desktop.ours());
        QCoro::waitFor(runner->followNetworkChange()); // a desktop-wide proxy stays as it is
        QCOMPARE(desktop.current(desktop.ours()), desktop.ours());
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(desktop.snapshot(), before);
        QCOMPARE(pointedRecord(), QString());

        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        runner.reset(); // as after SIGKILL: nothing cleared, the record stays
        QVERIFY(pointedRecord().contains("\"facility\":\"" + facility + "\""));
        QCOMPARE(desktop.current(desktop.ours()), desktop.ours());
        readyRunner(); // the next start
        QCOMPARE(desktop.snapshot(), before);
        QCOMPARE(pointedRecord(), QString());
    }

    // A user who changes the proxy while connected keeps their change; with the record lost,
    // a proxy that still leads to the core is turned off.
    void userChangesStayAndLostRecordsStillClear_data() {
        QTest::addColumn<QString>("facility");
        QTest::addColumn<QString>("modeKey");
        QTest::addColumn<QString>("userMode");
        QTest::addColumn<QString>("offMode");
        QTest::newRow("gnome") << "gnome"
                               << "org.gnome.system.proxy mode"
                               << "'auto'"
                               << "'none'";
        QTest::newRow("kde") << "kde"
                             << "ProxyType"
                             << "2"
                             << "0";
    }

    void userChangesStayAndLostRecordsStillClear() {
        QFETCH(QString, facility);
        QFETCH(QString, modeKey);
        QFETCH(QString, userMode);
        QFETCH(QString, offMode);
        CleanProfile profile;
        becomeDesktop(facility);
        const Desktop desktop{facility};
        auto runner = readyRunner();

        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        desktop.write(modeKey, userMode);
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(desktop.read(modeKey), userMode);

        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QCoro::waitFor(Preferences::remove(SingBoxRunner::kPointedServiceKey));
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(desktop.read(modeKey), offMode);
    }

    // A damaged GNOME record from an earlier session (keys the schema lacks, values of the wrong
    // type or out of range, other schemas) never ends the program: what is sound in it is put
    // back, the rest is skipped.
    void damagedGnomeRecordPutsBackWhatIsSound() {
        CleanProfile profile;
        becomeDesktop("gnome");
        const Desktop desktop{"gnome"};
        for (const auto& [key, value] : desktop.ours())
            desktop.write(key, value); // still leads to the core
        const QString record = R"({"facility":"gnome","previous":[
            ["org.gnome.system.proxy.http","host","'proxy.corp'"],
            ["org.gnome.system.proxy.http","no-such-key","'x'"],
            ["org.gnome.system.proxy.http","port","'not a number'"],
            ["org.gnome.system.proxy.https","port","99999999999"],
            ["org.gnome.system.proxy.nonexistent","host","'x'"],
            ["org.gnome.desktop.interface","gtk-theme","'Evil'"],
            ["org.gnome.system.proxy","mode","'bogus'"],
            ["org.gnome.system.proxy","mode","'manual'"]]})";
        QCoro::waitFor(Preferences::setData(SingBoxRunner::kPointedServiceKey, record));
        readyRunner(); // the next start repairs it
        QCOMPARE(desktop.read("org.gnome.system.proxy.http host"), "'proxy.corp'");
        QCOMPARE(desktop.read("org.gnome.system.proxy.http port"), "17890");
        QCOMPARE(desktop.read("org.gnome.system.proxy mode"), "'manual'");
    }

    // The user's kioslaverc is read as KDE reads it (kreadconfig5 is the judge), or left to
    // KDE's tools where it holds what only KConfig weighs right.
    void kioslavercReadAsKdeReadsIt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ours");
        QTest::newRow("none") << QByteArray() << true;
        QTest::newRow("among other groups") << kShapedKioslaverc << true;
        QTest::newRow("spaces, escapes, UTF-8")
            << QByteArray(
                   "[Proxy Settings]\n  httpProxy = \\sa\\tb\\\\c\\x41 \nsocksProxy=socks://прокси 1080\\s\n"
                   "httpsProxy=a\\;b\nProxyType=\n")
            << true;
        QTest::newRow("group locked") << QByteArray("[Proxy Settings][$i]\nProxyType=2\n") << false;
        QTest::newRow("file locked") << QByteArray("[$i]\n[Proxy Settings]\nProxyType=2\n") << false;
        QTest::newRow("group twice") << QByteArray(
                                            "[Proxy Settings]\nProxyType=2\n[Proxy Settings]\nProxyType=0\n")
                                     << false;
        QTest::newRow("entry twice") << QByteArray("[Proxy Settings]\nProxyType=2\nProxyType=0\n") << false;
        QTest::newRow("by language") << QByteArray("[Proxy Settings]\nhttpProxy[de]=http://de 1\n") << false;
        QTest::newRow("to expand") << QByteArray("[Proxy Settings]\nhttpProxy[$e]=$HOME\n") << false;
        QTest::newRow("escaped key") << QByteArray("[Proxy Settings]\nhttp\\x50roxy=x\n") << false;
        QTest::newRow("unknown escape") << QByteArray("[Proxy Settings]\nhttpProxy=a\\qb\n") << false;
        QTest::newRow("broken header") << QByteArray("[Proxy Settings]\n[Other\nProxyType=2\n") << false;
    }

    void kioslavercReadAsKdeReadsIt() {
        QFETCH(QByteArray, text);
        QFETCH(bool, ours);
        CleanProfile profile;
        if (!text.isEmpty())
            writeFile(kioslaverc(), text);
        const QStringList keys = {"ProxyType", "httpProxy", "httpsProxy", "socksProxy"};
        const auto values = kdeconfig::read(kioslaverc(), "Proxy Settings", keys);
        QCOMPARE(values.has_value(), ours);
        if (!ours) {
            QList<QPair<QString, kdeconfig::Value>> entries;
            for (const QString& key : keys)
                entries << qMakePair(key, kdeconfig::Value("1"));
            QString error;
            QCOMPARE(kdeconfig::write(kioslaverc(), "Proxy Settings", entries, &error),
                     kdeconfig::Outcome::Unsupported);
            QCOMPARE(readFile(kioslaverc()), text);
            return;
        }
        const Desktop kde{"kde"};
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(values->at(i).value_or("(absent)"), kde.read(keys[i]));
    }

    // The KDE file's fuzz seeds and every input that target once failed on: the entry reads
    // back as written and nothing else of the file changes, or the file is left to KDE's tools
    // untouched.
    void fuzzInputsChangeOnlyTheirEntry_data() { addFuzzInputRows("kde_config"); }

    void fuzzInputsChangeOnlyTheirEntry() {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString why =
            kdeconfig::invariants::violation(kdeconfig::invariants::decode(input), dir.path());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // A connect changes our entries in place and nothing else of the file; the disconnect
    // leaves it as it was, byte for byte. With a system-wide kioslaverc beside it, KDE's tools
    // do the same work.
    void kioslavercKeptLineForLine() {
        CleanProfile profile;
        becomeDesktop("kde");
        const Desktop kde{"kde"};
        writeFile(kioslaverc(), kShapedKioslaverc);
        auto runner = readyRunner();
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QCOMPARE(kde.current(kde.ours()), kde.ours());
        const QByteArray pointed = readFile(kioslaverc());
        QCOMPARE(pointed, QByteArray(kShapedKioslaverc)
                              .replace("http://proxy.corp 3128\n", "http://127.0.0.1 17890\n"
                                                                   "httpsProxy=http://127.0.0.1 17890\n"
                                                                   "socksProxy=socks://127.0.0.1 17890\n"));
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(readFile(kioslaverc()), kShapedKioslaverc);

        QTemporaryDir system;
        writeFile(system.filePath("kioslaverc"), "[Proxy Settings]\nNoProxyFor=.corp\n");
        qputenv("XDG_CONFIG_DIRS", system.path().toUtf8());
        const Values before = kde.snapshot();
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QCOMPARE(kde.current(kde.ours()), kde.ours());
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(kde.snapshot(), before);
        qunsetenv("XDG_CONFIG_DIRS");
    }

    // Running KDE programs are told to read the proxy again, at the change and at its undoing.
    void kdeProgramsAreToldToReread() {
        CleanProfile profile;
        becomeDesktop("kde");
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QSignalSpy reread(&LoadingOverlay::instance(), &LoadingOverlay::dismissRequested);
        QVERIFY(bus.connect(QString(), "/KIO/Scheduler", "org.kde.KIO.Scheduler", "reparseSlaveConfiguration",
                            &LoadingOverlay::instance(), SIGNAL(dismissRequested())));
        auto runner = readyRunner();
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QVERIFY(spinUntil([&] { return reread.size() == 1; }));
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QVERIFY(spinUntil([&] { return reread.size() == 2; }));
        bus.disconnect(QString(), "/KIO/Scheduler", "org.kde.KIO.Scheduler", "reparseSlaveConfiguration",
                       &LoadingOverlay::instance(), SIGNAL(dismissRequested()));
    }

    // The settings take a write that does not read back (their service runs under another
    // environment than ours, or a writer that drops it): what was written is put back at
    // once, and this run goes on without a system proxy, as on a desktop without one.
    void writeThatDoesNotReadBackIsPutBack_data() {
        QTest::addColumn<QString>("facility");
        QTest::newRow("gnome") << "gnome";
        QTest::newRow("kde") << "kde";
    }

    void writeThatDoesNotReadBackIsPutBack() {
        QFETCH(QString, facility);
        CleanProfile profile;
        becomeDesktop(facility);
        QTemporaryDir elsewhere;
        const QByteArray path = qgetenv("PATH");
        const auto restoreEnvironment = qScopeGuard([&] {
            qputenv("PATH", path);
            qunsetenv("XDG_CONFIG_DIRS");
        });
        const QString writes = elsewhere.filePath("writes.log");
        if (facility == "gnome") {
            // A key file that cannot be written: the backend takes each change and keeps none.
            QVERIFY(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).mkpath("glib-2.0/settings/keyfile"));
        } else {
            // A kwriteconfig5 that notes its calls and writes nothing; a system-wide kioslaverc
            // hands the work to the tools.
            writeFile(elsewhere.filePath("kwriteconfig5"),
                      "#!/bin/sh\nprintf '%s\\n' \"$*\" >>\"$(dirname \"$0\")/writes.log\"\n");
            QVERIFY(QFile::setPermissions(elsewhere.filePath("kwriteconfig5"),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            writeFile(elsewhere.filePath("kioslaverc"), "[Proxy Settings]\nNoProxyFor=.corp\n");
            qputenv("PATH", elsewhere.path().toUtf8() + ":" + path);
            qputenv("XDG_CONFIG_DIRS", elsewhere.path().toUtf8());
        }
        auto runner = readyRunner();
        showRunnerToasts(*runner, LoadingOverlay::instance()); // as the program does
        QCOMPARE(runner->systemProxy().facility(), facility);
        LogCapture log;
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);

        QVERIFY(QCoro::waitFor(runner->setSystemProxy())); // the connection goes on
        QVERIFY(log.contains("system proxy does not read back what was just written to it"));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(1).toString(), qtTrId("conn_no_system_proxy"));
        QCOMPARE(runner->systemProxy().facility(), QString("none"));
        QCOMPARE(pointedRecord(), QString());
        if (facility == "gnome") {
            QVERIFY(log.contains("Putting back the GNOME system proxy: "));
        } else {
            // ours, then what was there before: no entries, the type first
            const QStringList calls = QString::fromUtf8(readFile(writes)).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(calls.size(), 8);
            QVERIFY2(calls[4].endsWith("--key ProxyType --delete "), qPrintable(calls[4]));
            QVERIFY2(calls[7].endsWith("--key httpProxy --delete "), qPrintable(calls[7]));
        }

        // the rest of the run: nothing written, the user told at every connect
        const QByteArray written = readFile(writes);
        QVERIFY(QCoro::waitFor(runner->setSystemProxy()));
        QCOMPARE(toasts.size(), 2);
        QVERIFY(QCoro::waitFor(runner->clearSystemProxy()));
        QCOMPARE(readFile(writes), written);
    }
};

QTEST_GUILESS_MAIN(DesktopProxyTest)
#include "test_desktop_proxy.moc"
