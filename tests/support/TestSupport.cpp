/*
 * Gives tests the surroundings the client expects: files found beside the programs, a private
 * profile, a backend process or a scripted HTTP server, and a connection whose core is only
 * recorded. A test normally makes a CleanProfile first, since it empties the service registry that
 * the later helpers fill. The recorded connection is built on first use from a session, a gate and
 * a runner, and is then shared through the registry. RecordingRunner objects write to one
 * RunnerLog, which also holds the results and delays they act out. Waiting is done by running the
 * event loop on the calling thread.
 */
#include "TestSupport.h"

#include "account/Membership.h"
#include "account/UserController.h"
#include "api/ApiClient.h"
#include "api/ApiHostProvider.h"
#include "api/Requests.h"
#include "catalog/DelayTable.h"
#include "catalog/NodeCatalog.h"
#include "connection/NetworkWatcher.h"
#include "flows/AccountFlow.h"
#include "flows/AccountGate.h"
#include "flows/MembershipGuard.h"
#include "presentation/RequestPipeline.h"
#include "storage/CredentialStore.h"
#include "storage/PreferenceKeys.h"
#include "storage/Preferences.h"
#include "utils/ConfigCipher.h"
#include "utils/Json.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

namespace testsupport {

namespace {
QString programsDir() {
    return QCoreApplication::applicationDirPath();
}
} // namespace

QString programPath(const QString& name) {
    return programsDir() + '/' + name;
}

QString sourcePath(const QString& relative) {
    // Read once per process and then kept. The file's text is trimmed because a line end would
    // become part of every path built on it.
    static const QString root = [] {
        QFile file(programPath(QStringLiteral("test-source-dir")));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no %s: the build writes it beside the tests", qPrintable(file.fileName()));
        return QString::fromUtf8(file.readAll()).trimmed();
    }();
    return relative.isEmpty() ? root : root + '/' + relative;
}

QString fixturesPath(const QString& relative) {
    return sourcePath(relative.isEmpty() ? QStringLiteral("tests/fixtures") : "tests/fixtures/" + relative);
}

// Each row is named after its folder and file, such as "corpus/NAME", so files of the same name in
// both folders stay apart. A folder that is missing or empty adds no rows, while an unreadable
// file aborts the run.
void addFuzzInputRows(const QString& target) {
    QTest::addColumn<QByteArray>("input");
    for (const QString& folder : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
        const QDir dir(sourcePath("tests/fuzz/" + folder + '/' + target));
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (name.startsWith('.'))
                continue;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(file.fileName()));
            QTest::addRow("%s/%s", qPrintable(folder), qPrintable(name)) << file.readAll();
        }
    }
}

QString screensDir() {
    return QDir::cleanPath(programsDir() + QStringLiteral("/../screens"));
}

CleanProfile::CleanProfile() {
    connectRequestPipeline(); // as start-up does
    // Services and stores left by an earlier test go before the folders change, so whatever is
    // opened next starts from the new ones.
    Services::clear();
    Preferences::closeForTests();
    CredentialStore::resetForTests();
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
    qputenv("XDG_DATA_HOME", dataDir().toUtf8());
    qputenv("XDG_CACHE_HOME", (m_dir.path() + "/cache").toUtf8());
    // QSettings remembers the folder it found first; point it at ours explicitly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir());
    // A random name keeps this profile's credentials apart from those of other tests and of an
    // installed client.
    CredentialStore::setServiceName(QStringLiteral("OrvaneTest-") +
                                    QUuid::createUuid().toString(QUuid::Id128));
}

CleanProfile::~CleanProfile() {
    Services::clear();
    Preferences::closeForTests();
    CredentialStore::resetForTests();
}

LoginInfo signedInWith(const QString& token) {
    LoginInfo login;
    login.token = token;
    login.is_login_uid = true;
    return login;
}

// The steps run strictly one after another: the code is requested, the account registered with it,
// the device id stored, and only then the login sent. Login reuses the registration body, so the
// account and password digest are bound to match, but without the one-time code.
LoginInfo emailLogin(const QString& email, const QString& device) {
    const Json body = {{"account", toStd(email)},
                       {"account_key", toStd(ConfigCipher::passwordDigest("pw"))},
                       {"account_type", "email"},
                       {"code", "111111"}};
    QCoro::waitFor(UserRequest::sendDeviceCode(Json{{"email", toStd(email)}}));
    QCoro::waitFor(UserRequest::registerAccount(body));
    QCoro::waitFor(Preferences::setData(PrefKeys::deviceId, device));
    Json login = body;
    login.erase("code");
    return LoginInfo::fromJson(QCoro::waitFor(UserRequest::login(login)).data);
}

ApiClient& apiClientAt(const QString& base) {
    ApiClient& client = ApiClient::instance();
    client.setBaseUrl(base);
    return client;
}

QString CleanProfile::configDir() const {
    return m_dir.path() + "/config";
}
QString CleanProfile::dataDir() const {
    return m_dir.path() + "/data";
}
QString CleanProfile::preferenceFile() const {
    Preferences::flush(); // what was set is written at the event loop's next turn: now, for the reader
    return configDir() + "/Orvane/Orvane.conf";
}

QString CleanProfile::useOwnRuntimeDir() const {
    const QString dir = dataDir() + "/run";
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.toUtf8());
    return dir;
}

LogCapture::LogCapture() : m_lines(std::make_shared<QStringList>()) {
    Log::install();
    Log::setLevel(Log::Level::Debug);
    // The sink holds its own reference to the list, so the list stays valid for as long as the
    // sink exists, even beyond this object.
    Log::setSink([lines = m_lines](QtMsgType, const QString& line) { lines->append(line); });
}

LogCapture::~LogCapture() {
    Log::setSink({});
}

QStringList LogCapture::lines() const {
    return *m_lines;
}
QString LogCapture::all() const {
    return m_lines->join('\n');
}
bool LogCapture::contains(const QString& text) const {
    return all().contains(text);
}

Backend::Backend(QStringList extraArgs) : m_process(std::make_unique<QProcess>()) {
    // Standard output is kept for the line that announces the address; standard error goes to the
    // file that log() reads.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(m_dir.path() + "/backend.log");
    // Port 0 lets the system choose a free port, so several backends can run side by side. The
    // real address is known only from the announcement.
    m_process->start(programPath("orvane-backend"),
                     QStringList{"--port", "0", "--data", m_dir.path() + "/data", "--code-interval", "0"} +
                         extraArgs);
    // On a failed start the base address stays empty, which is what started() reports as false.
    if (!m_process->waitForStarted(5000))
        return;
    // Stops waiting as soon as the process ends, so a backend that exits early doesn't cost the
    // full ten seconds. The line read is then empty or not the announcement, and the base stays
    // empty.
    spinUntil([this] { return m_process->canReadLine() || m_process->state() != QProcess::Running; }, 10000);
    const QString banner = QString::fromUtf8(m_process->readLine()).trimmed();
    if (banner.startsWith("orvane-backend listening on "))
        m_base = banner.section(' ', -1);
}

Backend::~Backend() {
    if (m_process->state() != QProcess::NotRunning) {
        // The backend gets three seconds to end by itself before it is killed; the last wait lets
        // QProcess notice the exit before it is destroyed.
        m_process->terminate();
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(1000);
    }
}

QString Backend::log() const {
    QFile f(m_dir.path() + "/backend.log");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void Backend::useForClient() const {
    // The variables reach programs started from now on, while setBaseUrl changes the API client
    // that already lives in this process.
    qputenv("ORVANE_API_BASE", apiBase().toUtf8());
    qputenv("ORVANE_HOST_FILE_URL", (m_base + "/host_bl.txt").toUtf8());
    qputenv("ORVANE_TRACE_URL", (m_base + "/cdn-cgi/trace").toUtf8());
    ApiClient::instance().setBaseUrl(apiBase());
}

struct ScriptedServer::Impl {
    QTcpServer server;
    QList<std::optional<QByteArray>> responses;
    std::function<std::optional<QByteArray>(const QByteArray&)> responder;
    QList<QByteArray> requests;
    int next = 0;
};

// Header names are compared in lower case, and a missing Content-Length counts as 0. With the head
// ending at byte 40 and a length of 5, the request is whole at 40 + 4 + 5 = 49 bytes; at 48 the
// result is still -1.
qsizetype wholeRequestSize(const QByteArray& bytes) {
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return -1;
    qsizetype length = 0;
    for (const QByteArray& line : bytes.left(headEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    return bytes.size() < headEnd + 4 + length ? -1 : headEnd + 4 + length;
}

ScriptedServer::ScriptedServer() : d(std::make_unique<Impl>()) {
    d->server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&d->server, &QTcpServer::newConnection, [impl = d.get()] {
        while (QTcpSocket* socket = impl->server.nextPendingConnection()) {
            // Each connection collects its own bytes, since a request may arrive in several
            // pieces. The handler shares ownership of the buffer because it runs long after this
            // loop has moved on.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [impl, socket, buffer] {
                *buffer += socket->readAll();
                if (wholeRequestSize(*buffer) < 0)
                    return;
                impl->requests << *buffer;
                const QByteArray request = *buffer;
                buffer->clear();
                std::optional<QByteArray> response;
                // A responder takes precedence over the script, even when it returns nothing. In a
                // script of two answers the third request has next = 2, which is limited to index
                // 1, so the last answer repeats.
                if (impl->responder)
                    response = impl->responder(request);
                else if (!impl->responses.isEmpty())
                    response = impl->responses[std::min<qsizetype>(impl->next++, impl->responses.size() - 1)];
                // Without a response the request stays recorded and the connection open, which the
                // client sees as a server that never answers.
                if (response) {
                    socket->write(*response);
                    // Closing waits until the written bytes are sent, so the answer isn't cut
                    // short.
                    socket->disconnectFromHost();
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

ScriptedServer::~ScriptedServer() = default;

QString ScriptedServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(d->server.serverPort());
}

int ScriptedServer::port() const {
    return d->server.serverPort();
}

// Starts the new script at its first answer. Recorded requests are kept, and a responder set
// earlier still wins until respond() is given an empty function.
void ScriptedServer::script(QList<std::optional<QByteArray>> responses) {
    d->responses = std::move(responses);
    d->next = 0;
}

void ScriptedServer::respond(std::function<std::optional<QByteArray>(const QByteArray&)> responder) {
    d->responder = std::move(responder);
}

QList<QByteArray> ScriptedServer::requests() const {
    return d->requests;
}

// The length is taken from the body, so a test can't get it wrong by accident, and "Connection:
// close" matches the server hanging up after each answer.
QByteArray ScriptedServer::answer(int status, const QByteArray& contentType, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

RunnerLog& runnerLog() {
    static RunnerLog log;
    return log;
}

void RecordingRunner::install() {
    // Everything in the log returns to its defaults here, so delays and results have to be set
    // after install(), not before.
    runnerLog() = RunnerLog{};
    CoreRunner::setFactoryForTests([] {
        auto runner = std::make_unique<RecordingRunner>();
        // The log doesn't own the runner: the pointer is good only while the connection that
        // received the runner keeps it.
        runnerLog().current = runner.get();
        return runner;
    });
}

QCoro::Task<> RecordingRunner::init() {
    runnerLog().calls << "init";
    co_return;
}

// The call and its configuration are recorded before the delay, so a test can see a start that is
// still under way. The result is read after the delay, so it can also be changed meanwhile.
QCoro::Task<CoreRunner::StartResult> RecordingRunner::start(QString configuration) {
    runnerLog().calls << "start";
    runnerLog().configurations << configuration;
    if (runnerLog().startDelayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(runnerLog().startDelayMs));
    ++runnerLog().startsReturned;
    const StartResult result = runnerLog().startResult;
    // ProxyFailed means the core ran and the proxy was tried, so the attempt is recorded for it as
    // well.
    if (result == StartResult::Started || result == StartResult::ProxyFailed)
        runnerLog().calls << "setSystemProxy";
    co_return result;
}

// A normal stop records "stop", "clearSystemProxy", "stopped" in that order, which lets a test
// tell a stop under way from a finished one. With stopClears false the middle entry is missing and
// the result is false.
QCoro::Task<bool> RecordingRunner::stop() {
    runnerLog().calls << "stop";
    if (runnerLog().stopDelayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(runnerLog().stopDelayMs));
    if (runnerLog().stopClears)
        runnerLog().calls << "clearSystemProxy";
    runnerLog().calls << "stopped";
    co_return runnerLog().stopClears;
}

QCoro::Task<bool> RecordingRunner::setSystemProxy() {
    runnerLog().calls << "setSystemProxy";
    co_return true;
}

QCoro::Task<bool> RecordingRunner::clearSystemProxy() {
    runnerLog().calls << "clearSystemProxy";
    co_return true;
}

QCoro::Task<> RecordingRunner::followNetworkChange() {
    runnerLog().calls << "followNetworkChange";
    co_return;
}

QCoro::Task<bool> RecordingRunner::selectOutbound(QString group, QString tag) {
    // Group "select" with tag "HK-auto" is recorded as "select select HK-auto".
    runnerLog().calls << "select " + group + " " + tag;
    co_return true;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the time limit, so one that already holds succeeds without
    // handling any events, and one met in the last round still counts.
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from using a whole processor.
        QTest::qSleep(5);
    }
    return true;
}

void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
}

} // namespace testsupport

namespace testsupport {

namespace {

// The recorded world has no backend: a member's connect starts the core with a stand-in
// configuration.
class StandInGate : public ConnectionGate {
public:
    explicit StandInGate(UserController& session) : m_session(session) {}
    bool signedIn() const override { return m_session.isSignedIn(); }
    QCoro::Task<bool> mayConnect(bool /*freshProfile*/) override {
        // Only a definite NotMember is refused; any other membership may connect.
        co_return membershipOf(m_session.userInfo()) != Membership::NotMember;
    }
    QCoro::Task<QString> configuration() override { co_return QStringLiteral("{\"outbounds\":[]}"); }

private:
    // Not owned: the session must outlive the gate. Both are held by the service registry.
    UserController& m_session;
};

// A session that is already registered is returned unchanged, so a test can set up its own first
// and have the connection built on it.
UserController& recordedSession() {
    if (!Services::isRegistered<UserController>()) {
        UserController& session = Services::put(std::make_unique<UserController>());
        session.adoptLogin(signedInWith(QStringLiteral("tok-recorded-000001")));
        UserInfo member;
        member.id = QStringLiteral("1");
        member.is_vip = 1;
        session.setUserInfo(member);
    }
    return Services::find<UserController>();
}

std::unique_ptr<CoreRunner> createRunner() {
    std::unique_ptr<CoreRunner> runner =
        CoreRunner::testFactory() ? CoreRunner::testFactory()() : std::make_unique<RecordingRunner>();
    // A QCoro task begins running when it is called, so the init of a RecordingRunner is already
    // complete here without being awaited.
    runner->init();
    return runner;
}

// The connection and the flows that own the account with it, as the program wires them.
ConnectionController& registerConnection(std::unique_ptr<CoreRunner> runner, ConnectionGate& gate) {
    // The session comes first and the connection second, because both flows take references to the
    // two. The gate is passed by reference, so the callers put it in the registry to keep it
    // alive.
    UserController& session = recordedSession();
    ConnectionController& connection =
        Services::put(std::make_unique<ConnectionController>(std::move(runner), gate));
    Services::put(std::make_unique<AccountFlow>(session, connection));
    Services::put(std::make_unique<MembershipGuard>(session, connection));
    DelayTable& delays =
        Services::put(std::make_unique<DelayTable>([&connection] { return connection.isConnected(); }));
    // Delays are measured whenever the connection reports a node in use. With the table as the
    // context object, Qt drops the link when the table is destroyed.
    QObject::connect(&connection, &ConnectionController::nodeInUse, &delays, [&delays] { delays.measure(); });
    return connection;
}

} // namespace

ConnectionController& recordedConnection() {
    // Whatever connection is registered is used, including one made by connectionWith(), so
    // setConnected() and recordedDelays() work on that one too.
    if (Services::isRegistered<ConnectionController>())
        return Services::find<ConnectionController>();
    return registerConnection(createRunner(),
                              Services::put(std::make_unique<StandInGate>(recordedSession())));
}

// Builds a new connection on every call, without looking for a registered one, and doesn't call
// init() on the runner.
ConnectionController& connectionWith(std::unique_ptr<CoreRunner> runner) {
    UserController& session = recordedSession();
    NodeCatalog& catalog = Services::isRegistered<NodeCatalog>()
                               ? Services::find<NodeCatalog>()
                               : Services::put(std::make_unique<NodeCatalog>());
    return registerConnection(std::move(runner),
                              Services::put(std::make_unique<AccountGate>(session, catalog)));
}

DelayTable& recordedDelays() {
    // Called for its side effect: the delay table is registered together with the connection.
    recordedConnection();
    return Services::find<DelayTable>();
}

// The wait runs the event loop, so other pending work may proceed meanwhile. The outcome isn't
// returned; a test that depends on it asks the controller.
void setConnected(bool connected) {
    ConnectionController& connection = recordedConnection();
    if (connected)
        QCoro::waitFor(connection.switchTo(QStringLiteral("ALL-auto"), QStringLiteral("Auto")));
    else
        QCoro::waitFor(connection.disconnect());
}

} // namespace testsupport
