// Connect latency: from the configuration fetch and runner.start() to the status "Started", against the bare
// core
// (`libcore run -c config.json` until its control interface answers), measured side by side
// in one run on the same configuration. Needs the reference backend and libcore in build/bin;
// the macOS tools are the recording fakes.
#include "TestSupport.h"
#include "api/ApiClient.h"
#include "api/Requests.h"
#include "catalog/NodeCatalog.h"
#include "connection/NetworkWatcher.h"
#include "engine/CoreControlClient.h"
#include "engine/SingBoxRunner.h"
#include "model/LoginInfo.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Json.h"
#include "utils/ServiceRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

// Keeps the Qt event loop turning while waiting, which network replies and process output need in
// order to arrive. The condition is tested before the clock, and a timeout returns silently, so
// callers must check the outcome themselves.
void spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Takes a copy, so sorting leaves the caller's run order alone. The list must not be empty. An
// even count averages the middle two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The bare core: started, then asked every 5 ms whether its control interface answers.
double bareCoreMs(const QString& config, const QString& workingDir, const QByteArray& secret) {
    QNetworkAccessManager nam;
    // The polls must reach the loopback port directly, not by way of a configured proxy.
    nam.setProxy(QNetworkProxy::NoProxy);
    QProcess core;
    // The same directory the runner used, so relative paths in the configuration resolve alike for
    // both sides.
    core.setWorkingDirectory(workingDir);
    core.setStandardOutputFile(QProcess::nullDevice());
    core.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    // Started before the process is launched, so the cost of creating it counts.
    t.start();
    core.start(testsupport::programPath(QStringLiteral("libcore")), {"run", "-c", config});
    bool ready = false;
    // Gives up after 10 s, or as soon as the core has exited, since then nothing will answer.
    while (!ready && t.elapsed() < 10000 && core.state() != QProcess::NotRunning) {
        QNetworkRequest request(QUrl("http://127.0.0.1:33564/"));
        request.setRawHeader("Authorization", "Bearer " + secret);
        QNetworkReply* reply = nam.get(request);
        spinUntil([reply] { return reply->isFinished(); }, 1000);
        // A refused connection carries no status, which reads as 0, so the loop sleeps and asks
        // again. Only a 200 counts as ready.
        ready = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        reply->deleteLater();
        if (!ready)
            QThread::msleep(5);
    }
    // Read before the core is shut down, so that the shutdown is not measured.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // The core has to be gone before the next run, whose client core needs the same control port.
    core.terminate();
    core.waitForFinished(5000);
    return ready ? ms : -1;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // The environment is set before the application object and the child processes exist, because
    // children inherit it. Configuration and data land in the temporary directory, which is
    // removed at exit.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    // The fakes come first in the search path, so they are found ahead of real tools of the same
    // name.
    qputenv("PATH", testsupport::fixturesPath(QStringLiteral("fake-macos")).toUtf8() + ":" + qgetenv("PATH"));
    qputenv("ORVANE_NETWORKSETUP_PATH",
            testsupport::fixturesPath(QStringLiteral("fake-macos/networksetup")).toUtf8());
    qputenv("ORVANE_FAKE_MACOS_DIR", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + "/config");
    if (qEnvironmentVariableIsEmpty("BENCH_LOG")) // BENCH_LOG=1 shows where the time goes
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    // Ten runs by default. An argument that is not a number reads as 0 and is raised to 1, so the
    // medians have at least one value.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    // one loopback upstream for every region (a "direct" region would let the core's own
    // probes of a public address out), refusing that public address itself
    QFile acl(home.path() + "/upstream.acl");
    acl.open(QIODevice::WriteOnly);
    acl.write("[outbound_block_list]\n(^|\\.)gstatic\\.com$\n");
    acl.close();
    QProcess upstream;
    upstream.setStandardOutputFile(QProcess::nullDevice());
    upstream.setStandardErrorFile(QProcess::nullDevice());
    upstream.start("ss-server", {"-s", "127.0.0.1", "-p", "18388", "-k", "bench", "-m", "aes-256-gcm",
                                 "--acl", acl.fileName()});
    // All four regions map to the one local server started above. Port, method and password here
    // must match its command line.
    QFile upstreams(home.path() + "/upstreams.json");
    upstreams.open(QIODevice::WriteOnly);
    const QByteArray server =
        R"([{"server":"127.0.0.1","server_port":18388,"method":"aes-256-gcm","password":"bench"}])";
    upstreams.write("{\"HK\":" + server + ",\"JP\":" + server + ",\"SG\":" + server + ",\"US\":" + server +
                    "}");
    // Closing flushes the file, which has to be complete before the backend is told to read it.
    upstreams.close();

    // the reference backend
    QProcess backend;
    // Port 0 lets the system pick a free port, so the address is known only from what the backend
    // prints.
    backend.start(testsupport::programPath(QStringLiteral("orvane-backend")),
                  {"--port", "0", "--data", home.path() + "/backend", "--upstreams", upstreams.fileName(),
                   "--trial-minutes", "1440"}); // a member: only members get the upstreams' passwords
    spinUntil([&] { return backend.canReadLine(); }, 10000);
    const QString base = QString::fromUtf8(backend.readLine()).trimmed().section(' ', -1);
    if (!base.startsWith("http")) {
        std::fprintf(stderr, "the reference backend did not start\n");
        return 1;
    }
    ApiClient::instance().setBaseUrl(base + "/api");
    QCoro::waitFor(Preferences::getInstance());
    QCoro::waitFor(StoredChoices::saveSelectedRegion("OTHER"));
    const Json login = {
        {"account", "bench-device"}, {"account_key", "bench-device"}, {"account_type", "APPLE_UID"}};
    const QString token = LoginInfo::fromJson(QCoro::waitFor(UserRequest::login(login)).data).token;
    // Set after the login, which supplies the token. The lambda keeps its own copy for later
    // requests.
    ApiClient::instance().interceptor().setSession({[token] { return token; }, {}});

    Services::put(std::make_unique<NetworkWatcher>());
    NodeCatalog& catalog = Services::put(std::make_unique<NodeCatalog>());
    SingBoxRunner runner;
    // Awaited before any timing, so the runner's set-up is not charged to the first run.
    QCoro::waitFor(runner.init());

    std::vector<double> client, bare;
    for (int i = 0; i < runs; ++i) {
        // The configuration a connect fetches, then the runner's start, which returns once the
        // system proxy points at the core: that is "Started".
        QElapsedTimer t;
        t.start();
        const QString configuration = QCoro::waitFor(catalog.configurationForStart());
        const bool ok = QCoro::waitFor(runner.start(configuration)) == CoreRunner::StartResult::Started;
        // Read before the result is checked, so that reporting a failure never enters the figure.
        const double startedMs = double(t.nsecsElapsed()) / 1e6;
        if (!ok) {
            std::fprintf(stderr, "run %d: the client did not connect\n", i);
            return 1;
        }
        client.push_back(startedMs);
        // The process id is noted before the stop, because the runner's process object may not
        // outlast it.
        const qint64 pid = runner.process ? runner.process->processId() : 0;
        QCoro::waitFor(runner.stop());
        // Waits up to 5 s for the old core to leave the process table, so that the bare core does
        // not start while it still holds the ports. Without a process id there is nothing to wait
        // for.
        spinUntil([&] { return pid == 0 || !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }, 5000);

        // the same configuration, core alone
        const QString config = runner.workingDir + "/config.json";
        QFile file(config);
        file.open(QIODevice::ReadOnly);
        const Json written = Json::parse(file.readAll().toStdString());
        const QByteArray secret = QByteArray::fromStdString(written["experimental"]["clash_api"]["secret"]);
        // Client and bare core alternate within each run, so a slow spell of the machine tends to
        // affect both sides.
        bare.push_back(bareCoreMs(config, runner.workingDir, secret));
        std::printf("run %2d: client start->Started %7.1f ms   bare libcore run->control ready %7.1f ms\n",
                    i + 1, client.back(), bare.back());
    }
    // The ratio compares the two medians, not the runs pair by pair: 300 ms against 200 ms prints
    // 1.50.
    std::printf("median: client %.1f ms, bare %.1f ms, ratio %.2f\n", median(client), median(bare),
                median(client) / median(bare));

    // The services go while the application object still exists. The catalog reference above must
    // not be used after this.
    Services::clear();
    backend.terminate();
    backend.waitForFinished(3000);
    upstream.terminate();
    upstream.waitForFinished(3000);
    return 0;
}
