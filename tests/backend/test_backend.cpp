// Drives the real orvane-backend process over HTTP, the way the client and the browser do.

#include "SettingsDefaults.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <optional>

using Json = nlohmann::ordered_json;

namespace {

// The backend is built beside this test.
QString backendProgram() {
    // Needs the application object, which QTEST_GUILESS_MAIN creates before the tests run.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/orvane-backend");
}

} // namespace

namespace {

// Upper bound in milliseconds for one wait, such as a process start, an HTTP answer or a raw
// exchange. A hung server thus fails a test instead of blocking the run.
constexpr int kWaitMs = 10000;

// One HTTP answer as finish() read it. A call that timed out or never connected keeps status 0,
// and a body that isn't JSON leaves json null, so code() gives -1 and the comparison with an
// expected code fails.
struct Answer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    Json json; // null unless the body is JSON

    // Answers of the API share an envelope of code, message and data. -1 marks an answer without a
    // code, so it can't be mistaken for the success code 0.
    int code() const { return json.is_object() && json.contains("code") ? json["code"].get<int>() : -1; }
    QString message() const {
        return json.is_object() && json["message"].is_string()
                   ? QString::fromStdString(json["message"].get<std::string>())
                   : QString();
    }
    // A reference into this Answer, good only while the Answer lives. Code that works on a
    // temporary Answer copies or compares the value within the same expression.
    const Json& data() const { return json["data"]; }
};

// Lower-case hex of the MD5 digest, 32 characters: the form in which the tests send passwords as
// account_key.
QString md5(const QString& password) {
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

// A value of another type, null included, gives an empty string rather than a type error, so tests
// can simply check isEmpty().
QString str(const Json& j) {
    return j.is_string() ? QString::fromStdString(j.get<std::string>()) : QString();
}

// ordered_json keeps members in the order they were parsed, so comparing this list checks the
// order of the fields on the wire as well as their names.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (const auto& [k, v] : object.items())
        out.push_back(k);
    return out;
}

// Undoes AES-256-CBC with OpenSSL. Wrong key or IV sizes, a ciphertext of the wrong length and
// padding that doesn't check out give nullopt; a wrong key nearly always shows up in the padding
// check of the final step.
std::optional<QByteArray> decrypt(const QByteArray& cipher, const QByteArray& key, const QByteArray& iv) {
    if (key.size() != 32 || iv.size() != 16)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    // Sized for the ciphertext and one block more, the room OpenSSL's update step may need. For 30
    // plain bytes the ciphertext is 32: the update writes 16 and holds back the last block, the
    // final step strips 2 padding bytes and writes 14, and the buffer is cut to 30.
    QByteArray out(cipher.size() + 16, Qt::Uninitialized);
    int n = 0;
    int tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), dst, &n, reinterpret_cast<const unsigned char*>(cipher.constData()),
                          static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), dst + n, &tail) != 1)
        return std::nullopt;
    out.truncate(n + tail);
    return out;
}

// One running backend process with its own data directory.
class Backend {
public:
    // Ends the process even when a failed check returns early from a test, since a local Backend
    // then goes out of scope.
    ~Backend() { stop(); }

    // Starts the process and waits for its "listening" line; false when it exits or stays silent.
    bool start(const QString& dataDir, const QStringList& extra, const QProcessEnvironment& env) {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(env);
        // Standard error is collected in m_log as it arrives, while standard output stays the
        // channel that canReadLine() and readLine() watch below.
        QObject::connect(m_process.get(), &QProcess::readyReadStandardError,
                         [this] { m_log += m_process->readAllStandardError(); });
        m_process->start(backendProgram(), QStringList{"--data", dataDir} + extra);
        if (!m_process->waitForStarted(kWaitMs))
            return false;
        QElapsedTimer timer;
        timer.start();
        // Waits in steps of at most 200 ms so that an early exit is noticed quickly. A step that
        // merely times out goes round again until kWaitMs is used up.
        while (!m_process->canReadLine() && timer.elapsed() < kWaitMs) {
            if (m_process->state() == QProcess::NotRunning || !m_process->waitForReadyRead(200)) {
                if (m_process->state() == QProcess::NotRunning)
                    return false;
            }
        }
        const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
        // The whole line must match, and the address in it becomes base. The port is taken from
        // the process, so the tests need no fixed one and several backends can run side by side.
        static const QRegularExpression pattern(
            QStringLiteral("^orvane-backend listening on (http://127\\.0\\.0\\.1:\\d+)$"));
        const auto match = pattern.match(line);
        if (!match.hasMatch())
            return false;
        base = match.captured(1);
        return true;
    }

    void stop() {
        // Asks with terminate() first and kills only after kWaitMs, which gives the server time to
        // close the files that the restart and on-disk checks use. Nothing is sent to a process
        // that has ended, so the destructor may follow an explicit stop().
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(kWaitMs))
                m_process->kill();
            m_process->waitForFinished(kWaitMs);
        }
        if (m_process)
            m_log += m_process->readAllStandardError();
    }

    bool running() const { return m_process && m_process->state() == QProcess::Running; }
    // Adds what has arrived since the last read to the text kept so far, so the result reaches
    // back to the start of the process.
    QByteArray log() {
        if (m_process)
            m_log += m_process->readAllStandardError();
        return m_log;
    }

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Starts a call without waiting for it; finish() waits and reads the answer.
    QNetworkReply* send(const QByteArray& method, const QString& path,
                        const std::optional<QByteArray>& body = std::nullopt, const QString& token = {},
                        const QString& deviceId = {}, const Headers& headers = {}) {
        m_nam.setProxy(QNetworkProxy::NoProxy); // loopback only, whatever the machine's proxy settings
        QNetworkRequest request(QUrl(base + path));
        // A redirect is reported with its own status instead of being followed, so a test sees
        // what the server itself answered.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // No body and an empty body differ: nullopt sends neither a body nor a Content-Type, while
        // an empty QByteArray is posted as a body of length 0, as the payment tests do.
        if (body)
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The token is the whole header value, with no scheme word before it.
        if (!token.isEmpty())
            request.setRawHeader("Authorization", token.toUtf8());
        if (!deviceId.isEmpty())
            request.setRawHeader("X-Device-Id", deviceId.toUtf8());
        request.setRawHeader("X-CLIENT-PLATFORM", "MacOS");
        // Set last, so a caller's header replaces one of the same name set above.
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        return body ? m_nam.sendCustomRequest(request, method, *body)
                    : m_nam.sendCustomRequest(request, method);
    }

    // Waits for one reply in a nested event loop, which also lets other pending replies and the
    // process's output move on. The reply is handed to deleteLater() here, so it must not be used
    // or finished a second time.
    static Answer finish(QNetworkReply* reply) {
        // A reply that has already finished won't emit finished() again; entering the loop for it
        // would wait out the full kWaitMs.
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        Answer a;
        if (!reply->isFinished()) {
            reply->abort();
        } else {
            a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            a.body = reply->readAll();
            if (a.contentType.startsWith("application/json")) {
                // Parsing runs without exceptions. A malformed body comes back as a discarded
                // value, which is turned into plain null for code() and message() to test.
                a.json = Json::parse(a.body.constBegin(), a.body.constEnd(), nullptr, false);
                if (a.json.is_discarded())
                    a.json = nullptr;
            }
        }
        reply->deleteLater();
        return a;
    }

    // Sends and waits in one step. Code that needs several requests in flight together uses send()
    // and finish() separately, as newDevicesLimitedPerSource() does.
    Answer call(const QByteArray& method, const QString& path,
                const std::optional<QByteArray>& body = std::nullopt, const QString& token = {},
                const QString& deviceId = {}, const Headers& headers = {}) {
        return finish(send(method, path, body, token, deviceId, headers));
    }

    Answer post(const QString& path, const Json& body, const QString& token = {},
                const QString& deviceId = {}, const Headers& headers = {}) {
        return call("POST", path, QByteArray::fromStdString(body.dump()), token, deviceId, headers);
    }

    // Scheme, address and port without a trailing slash, so a path starting with "/" is appended
    // as it is. Empty until start() has succeeded.
    QString base;

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_log;
    QNetworkAccessManager m_nam;
};

// The parent's environment without ORVANE_CONFIG_KEY, so a key set on the machine can't replace
// the default one that configurationDecryptsToCoreConfig() decrypts with. Tests that want their
// own key insert it into the copy they get here.
QProcessEnvironment cleanEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ORVANE_CONFIG_KEY"));
    return env;
}

// An answer read off a connection of the test's own.
struct RawAnswer {
    int status = 0;
    QByteArray head;     // status line and headers
    Json json;           // the body when it is JSON, else null
    qint64 streamed = 0; // body bytes the test had sent on before the answer came
    bool closed = false; // the server closed the connection

    // Gives -1 when there is no whole-number code, as Answer does for an answer without one.
    int code() const {
        return json.is_object() && json.contains("code") && json["code"].is_number_integer()
                   ? json["code"].get<int>()
                   : -1;
    }
    QString message() const {
        return json.is_object() && json.contains("message") ? str(json["message"]) : QString();
    }
};

// Sends `request` over a connection of its own, from `source` (every 127.x.y.z address reaches a
// server on 127.0.0.1), then offers up to `stream` more body bytes in pieces (chunk-framed when
// `chunked`) for as long as no answer has come. Reads one answer and, when it says so, waits for
// the server to close the connection.
RawAnswer exchange(const QString& base, const QByteArray& request, qint64 stream = 0, bool chunked = false,
                   const QString& source = {}) {
    RawAnswer a;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    // Binding before connecting fixes the address the server sees. A failed bind or connection
    // returns the untouched RawAnswer, whose status 0 matches no expected answer.
    if (!source.isEmpty() && !socket.bind(QHostAddress(source)))
        return a;
    const QUrl url(base);
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(kWaitMs))
        return a;
    socket.write(request);
    socket.waitForBytesWritten(kWaitMs);
    // 8192 bytes is 2000 in hexadecimal, the size line that a chunk holding this piece needs.
    const QByteArray piece(8192, 'x');
    const QByteArray framed = chunked ? "2000\r\n" + piece + "\r\n" : piece;
    // Stops offering body bytes once an answer has begun to arrive or the connection is gone, so
    // streamed shows how far the client got before the server reacted.
    while (a.streamed < stream && socket.state() == QAbstractSocket::ConnectedState &&
           socket.bytesAvailable() == 0) {
        socket.write(framed);
        if (!socket.waitForBytesWritten(kWaitMs))
            break;
        // Payload only: the 8 bytes of framing around each chunk are not counted.
        a.streamed += piece.size();
        // A zero wait lets the socket notice incoming bytes between writes without slowing the
        // stream; the loop condition then sees them.
        socket.waitForReadyRead(0);
    }

    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    qsizetype bodyStart = -1;
    qsizetype length = -1;
    while (timer.elapsed() < kWaitMs) {
        received += socket.readAll();
        // The blank line ends the headers. It is searched for only until it is found; adding 4
        // skips its two line ends, so bodyStart is the position of the first body byte.
        if (bodyStart < 0 && (bodyStart = received.indexOf("\r\n\r\n")) >= 0) {
            bodyStart += 4;
            a.head = received.left(bodyStart);
            static const QRegularExpression contentLength("(?i)\r\ncontent-length: *(\\d+)");
            const auto match = contentLength.match(QString::fromLatin1(a.head));
            // Without a Content-Length the body counts as empty, which leaves json null.
            length = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        }
        // Complete once the headers and the declared number of body bytes are in. If the server
        // closes earlier, the next check ends the loop with what has come.
        if (bodyStart >= 0 && received.size() >= bodyStart + length)
            break;
        if (socket.state() == QAbstractSocket::UnconnectedState && socket.bytesAvailable() == 0)
            break;
        socket.waitForReadyRead(50);
    }
    if (bodyStart < 0)
        return a;
    // The status line begins with "HTTP/1.1 ", nine characters, so "HTTP/1.1 413 ..." gives 413.
    a.status = a.head.mid(9, 3).toInt();
    const QByteArray body = received.mid(bodyStart, length);
    a.json = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (a.json.is_discarded())
        a.json = nullptr;
    // An answer that says it closes the connection must do so; others may keep it for more.
    if (a.head.toLower().contains("\r\nconnection: close")) {
        // Shares its timer with the reading loop above, so a connection that stays open can't add
        // a second full kWaitMs.
        while (socket.state() != QAbstractSocket::UnconnectedState && timer.elapsed() < kWaitMs)
            socket.waitForReadyRead(50);
    }
    a.closed = socket.state() == QAbstractSocket::UnconnectedState;
    return a;
}

// Builds a complete HTTP/1.1 request for exchange(). Content-Length counts the bytes of the UTF-8
// text, and moreHeaders must end each of its lines with CR LF because the length header follows
// directly.
QByteArray postRequest(const char* path, const Json& body, const QByteArray& moreHeaders = {}) {
    const QByteArray text = QByteArray::fromStdString(body.dump());
    return QByteArray("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           moreHeaders + "Content-Length: " + QByteArray::number(text.size()) + "\r\n\r\n" + text;
}

// A device signs in with its identifier as both account and key. The server answers 1403 when the
// two differ, as a row of badInputAnswersEnvelope_data() expects.
Json deviceLoginBody(const QString& device) {
    return {{"account", device.toStdString()},
            {"account_key", device.toStdString()},
            {"account_type", "APPLE_UID"},
            {"platform", "MacOS"}};
}

} // namespace

// Qt Test runs the slots in the order declared here, and many of them share m_backend, its
// database and its log. They keep apart by using accounts and devices of their own; tests that
// need special options or use up a limit start another process. logKeepsSecretsOut() has to stay
// behind the slots whose log lines and secrets it examines. A slot whose name ends in _data
// supplies the rows for its namesake.
class BackendTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void deviceLoginCreatesAccountOnce();
    void registerAndSignInWithMailedCode();
    void deviceLimitSignsOutOldestSession();
    void passwordResetEndsOldSessions();
    void bindTurnsDeviceAccountIntoEmailAccount();
    void orderPaidOnCheckoutPageExtendsMembership();
    void payingNeedsTheOrdersToken();
    void shopWithoutDemoPaymentsAndFromAFile();
    void credentialsOnlyForMembers();
    void configurationDecryptsToCoreConfig_data();
    void configurationDecryptsToCoreConfig();
    void badInputAnswersEnvelope_data();
    void badInputAnswersEnvelope();
    void deletedAccountAnswersNoRows();
    void secretsHashedAndLimitsKept();
    void oversizedRequestsStopAtTheDoor_data();
    void oversizedRequestsStopAtTheDoor();
    void newDevicesLimitedPerSource();
    void wrongPasswordsPauseOnlyTheirSource();
    void codeGuessesCappedPerAddress();
    void plainEndpoints();
    void optionsShapeWhatIsServed();
    void startupRejectsBadOptions_data();
    void startupRejectsBadOptions();
    void logKeepsSecretsOut();
    void cleanupTestCase();

private:
    QString deviceLogin(const QString& deviceId, Json* data = nullptr);
    QString mailedCode(const QString& address);
    void registerEmail(const QString& address, const QString& password);
    QString emailLogin(const QString& address, const QString& password, const QString& deviceId);
    Json configuration(Backend& backend, const QString& token, bool fromCn, const QByteArray& key);

    // Holds the data directories and input files of the whole run and removes them when the test
    // object goes.
    QTemporaryDir m_dir;
    // The shared process, with its data in "main" under m_dir. Declared after m_dir, so it is
    // destroyed, and thereby stopped, before the directory is removed.
    Backend m_backend;
    QSet<QString> m_secrets; // tokens and digests that must never reach the log
};

// A failed check here keeps Qt Test from running the test slots, so they may rely on m_backend
// having started. Demo payments are on because the order tests pay on the server's own page.
void BackendTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // codes may be asked for again at once: these tests are about flows, not limits
    QVERIFY2(m_backend.start(m_dir.filePath("main"), {"--code-interval", "0", "--demo-payments"},
                             cleanEnvironment()),
             m_backend.log().constData());
}

void BackendTest::cleanupTestCase() {
    m_backend.stop();
}

// Signs a device in and returns its token, or an empty string when refused; data is written only
// on success. Token and identifier are gathered for logKeepsSecretsOut().
QString BackendTest::deviceLogin(const QString& deviceId, Json* data) {
    const Answer a = m_backend.post("/api/v1/login",
                                    {{"account", deviceId.toStdString()},
                                     {"account_key", deviceId.toStdString()},
                                     {"account_type", "APPLE_UID"},
                                     {"platform", "MacOS"}},
                                    {}, deviceId);
    if (a.code() != 0)
        return {};
    if (data)
        *data = a.data();
    const QString token = str(a.data()["token"]);
    m_secrets.insert(token);
    m_secrets.insert(deviceId); // it is the device account's key as well
    return token;
}

QString BackendTest::mailedCode(const QString& address) {
    const Answer sent = m_backend.post("/api/v1/device_code", {{"email", address.toStdString()}});
    if (sent.code() != 0)
        return {};
    QFile outbox(m_dir.filePath("main/outbox/" + address.toLower() + ".txt"));
    if (!outbox.open(QIODevice::ReadOnly))
        return {};
    // Only the last non-empty line is searched, for six digits standing alone, so older lines in
    // the same file can't supply the code.
    const QStringList lines = QString::fromUtf8(outbox.readAll()).split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression code(QStringLiteral("\\b(\\d{6})\\b"));
    const auto match = lines.isEmpty() ? QRegularExpressionMatch() : code.match(lines.last());
    if (!match.hasMatch())
        return {};
    m_secrets.insert(match.captured(1)); // the log shows codes only with --log-codes
    return match.captured(1);
}

// The QVERIFY macros return from this helper only, not from the test that called it; callers
// therefore ask QTest::currentTestFailed() before going on.
void BackendTest::registerEmail(const QString& address, const QString& password) {
    const QString code = mailedCode(address);
    QVERIFY2(!code.isEmpty(), "no code in the outbox");
    // The digest is what the server receives as the key, so the digest, rather than the password,
    // is what must stay out of the log.
    m_secrets.insert(md5(password));
    const Answer a = m_backend.post("/api/v1/register", {{"account", address.toStdString()},
                                                         {"account_key", md5(password).toStdString()},
                                                         {"account_type", "email"},
                                                         {"code", code.toStdString()}});
    QVERIFY2(a.code() == 0, qPrintable(a.message()));
}

// Returns the new session's token, or an empty string for a refused sign-in, which lets tests
// check a wrong password with isEmpty(). The device identifier tells one Mac's session from
// another's in the device limit test.
QString BackendTest::emailLogin(const QString& address, const QString& password, const QString& deviceId) {
    const Answer a = m_backend.post("/api/v1/login",
                                    {{"account", address.toStdString()},
                                     {"account_key", md5(password).toStdString()},
                                     {"account_type", "email"},
                                     {"platform", "MacOS"}},
                                    {}, deviceId);
    if (a.code() != 0)
        return {};
    const QString token = str(a.data()["token"]);
    m_secrets.insert(token);
    return token;
}

// Fetches the encrypted configuration and opens it: Base64 text to bytes, then decrypt(), then
// JSON. A failed step gives null, so callers check is_object(). Backend and key are parameters
// because some tests run a process with a key of its own.
Json BackendTest::configuration(Backend& backend, const QString& token, bool fromCn, const QByteArray& key) {
    const Answer a =
        backend.post("/api/v1/auth/get_configs",
                     {{"is_from_cn", fromCn}, {"platform", "macos"}, {"is_list_mode", false}}, token);
    if (a.code() != 0 || !a.data().is_object())
        return nullptr;
    const auto plain = decrypt(QByteArray::fromBase64(str(a.data()["encrypted"]).toLatin1()), key,
                               QByteArray::fromBase64(str(a.data()["iv"]).toLatin1()));
    if (!plain)
        return nullptr;
    Json config = Json::parse(plain->constBegin(), plain->constEnd(), nullptr, false);
    return config.is_discarded() ? Json(nullptr) : config;
}

// The first sign-in of an unknown device creates its account; the second finds it again, with the
// same id but a new token.
void BackendTest::deviceLoginCreatesAccountOnce() {
    Json first;
    const QString token1 = deviceLogin("device-once", &first);
    QVERIFY(!token1.isEmpty());
    // Names and order are both fixed here, so adding a field to the sign-in answer means extending
    // this list.
    QCOMPARE(keys(first), (std::vector<std::string>{"id", "username", "account", "is_vip", "expiration_at",
                                                    "status", "create_at", "token", "is_new", "device_count",
                                                    "is_only_phone", "uuid"}));
    QCOMPARE(first["is_new"], Json(true));
    QCOMPARE(first["is_vip"], Json(0));
    QVERIFY(first["expiration_at"].is_null());
    // The default device limit, since initTestCase() passes no --device-limit;
    // optionsShapeWhatIsServed() sets 3 and expects 3.
    QCOMPARE(first["device_count"], Json(2));
    // At least 32 lower-case hex digits, which is room for 128 bits or more.
    QVERIFY(QRegularExpression("^[0-9a-f]{32,}$").match(token1).hasMatch());
    QVERIFY(first["id"].is_string());

    Json second;
    const QString token2 = deviceLogin("device-once", &second);
    QCOMPARE(second["is_new"], Json(false));
    QCOMPARE(second["id"], first["id"]);
    QVERIFY(token2 != token1);

    const Answer profile = m_backend.call("GET", "/api/v1/auth/user", {}, token2);
    QCOMPARE(profile.code(), 0);
    QCOMPARE(profile.contentType, QByteArray("application/json"));
    // The profile has a field list of its own: login_at and show_id appear here, while token and
    // is_new belong to the sign-in answer only.
    QCOMPARE(keys(profile.data()),
             (std::vector<std::string>{"id", "username", "is_vip", "expiration_at", "login_at", "state",
                                       "create_at", "update_at", "show_id", "is_ignore_check", "is_kol",
                                       "net_speed", "source", "is_only_phone", "uuid"}));
    QCOMPARE(profile.data()["id"], first["id"]);
    QCOMPARE(profile.data()["is_vip"], Json(0));
    QCOMPARE(profile.data()["uuid"], first["uuid"]);
    QVERIFY(QDateTime::fromString(str(profile.data()["login_at"]), Qt::ISODate).isValid());
}

// Registers an address in mixed case and then signs in with it in lower case. The expected codes
// are 1410 for a wrong mailed code, 1409 for an address already registered, 1403 for a wrong
// password and 1404 for an unknown account.
void BackendTest::registerAndSignInWithMailedCode() {
    const QString address = "Reader@Example.org";
    const QString code = mailedCode(address);
    QVERIFY2(QRegularExpression("^\\d{6}$").match(code).hasMatch(), qPrintable(code));

    const auto registerWith = [&](const QString& c) {
        return m_backend.post("/api/v1/register", {{"account", address.toStdString()},
                                                   {"account_key", md5("pw-1").toStdString()},
                                                   {"account_type", "email"},
                                                   {"code", c.toStdString()}});
    };
    // Picks a code that can't equal the mailed one, whichever that was.
    const QString wrong = code == "000000" ? "111111" : "000000";
    // The wrong try must leave the mailed code usable, as the next line registers with it.
    QCOMPARE(registerWith(wrong).code(), 1410);
    QCOMPARE(registerWith(code).code(), 0);
    QCOMPARE(registerWith(code).code(), 1409); // registered now; the used code is gone too

    // Signing in is case-insensitive in the address and checks the digest.
    QVERIFY(!emailLogin("reader@example.org", "pw-1", "mac-1").isEmpty());
    const Answer wrongPassword = m_backend.post("/api/v1/login", {{"account", "reader@example.org"},
                                                                  {"account_key", md5("nope").toStdString()},
                                                                  {"account_type", "email"}});
    QCOMPARE(wrongPassword.code(), 1403);
    QVERIFY(!wrongPassword.message().isEmpty());
    const Answer unknown = m_backend.post("/api/v1/login", {{"account", "nobody@example.org"},
                                                            {"account_key", md5("pw-1").toStdString()},
                                                            {"account_type", "email"}});
    QCOMPARE(unknown.code(), 1404);
}

// With the default limit of two, the third sign-in ends the first session. Session a is used once
// more after b has signed in and is still the one to go, so the expected order is by sign-in, not
// by last use.
void BackendTest::deviceLimitSignsOutOldestSession() {
    registerEmail("limit@example.org", "pw");
    if (QTest::currentTestFailed())
        return;
    const QString a = emailLogin("limit@example.org", "pw", "mac-a");
    const QString b = emailLogin("limit@example.org", "pw", "mac-b");
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, a).code(), 0);
    const QString c = emailLogin("limit@example.org", "pw", "mac-c");
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());

    // A pushed-out session answers 1507, while a replaced or signed-out one answers 1401 further
    // down, so a client can tell the two cases apart.
    const Answer pushedOut = m_backend.call("GET", "/api/v1/auth/user", {}, a);
    QCOMPARE(pushedOut.code(), 1507);
    QVERIFY(!pushedOut.message().isEmpty());
    QCOMPARE(m_backend.post("/api/v1/auth/get_configs", {{"is_from_cn", false}}, a).code(), 1507);
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, b).code(), 0);
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, c).code(), 0);

    // The pushed-out client signs out; that must not answer 1507 again.
    QCOMPARE(m_backend.call("POST", "/api/v1/auth/logout/mac-a", {}, a).code(), 0);

    // Signing in again on a device replaces its own session and pushes nobody out.
    const QString b2 = emailLogin("limit@example.org", "pw", "mac-b");
    // mac-b has signed in again, so its earlier token is dead, while c on another device is
    // untouched.
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, b).code(), 1401);
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, b2).code(), 0);
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, c).code(), 0);

    // Logout ends exactly the caller's session.
    QCOMPARE(m_backend.call("POST", "/api/v1/auth/logout/mac-c", {}, c).code(), 0);
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, c).code(), 1401);
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, b2).code(), 0);
}

// A reset takes a mailed code and the new digest. Afterwards the old password is refused, the new
// one works, and the token issued before the reset answers 1401.
void BackendTest::passwordResetEndsOldSessions() {
    registerEmail("reset@example.org", "old");
    if (QTest::currentTestFailed())
        return;
    const QString before = emailLogin("reset@example.org", "old", "mac-r");
    // The second code for this address within moments, which works because the shared backend runs
    // with --code-interval 0.
    const QString code = mailedCode("reset@example.org");
    // The new digest goes out in a direct post below, so it is recorded by hand.
    m_secrets.insert(md5("new"));
    const Answer reset = m_backend.post("/api/v1/forget", {{"account", "reset@example.org"},
                                                           {"account_key", md5("new").toStdString()},
                                                           {"account_type", "email"},
                                                           {"code", code.toStdString()}});
    QCOMPARE(reset.code(), 0);
    QVERIFY(emailLogin("reset@example.org", "old", "mac-r").isEmpty());
    QVERIFY(!emailLogin("reset@example.org", "new", "mac-r").isEmpty());
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, before).code(), 1401);

    // The address has no account, and 1404 says so; the made-up code sent along is not what the
    // answer is about.
    const Answer unknown = m_backend.post("/api/v1/forget", {{"account", "ghost@example.org"},
                                                             {"account_key", md5("x").toStdString()},
                                                             {"account_type", "email"},
                                                             {"code", "123456"}});
    QCOMPARE(unknown.code(), 1404);
}

// Binding keeps the account and changes how it is reached: the id stays the same, the e-mail
// address and password now open it, and the device identifier is set free.
void BackendTest::bindTurnsDeviceAccountIntoEmailAccount() {
    Json device;
    const QString token = deviceLogin("device-to-bind", &device);
    QVERIFY(!token.isEmpty());
    const QString code = mailedCode("bound@example.org");
    // Kept in a variable because the same body is sent again below, where the address is taken and
    // the answer is 1409.
    const Json body = {{"account", "bound@example.org"},
                       {"account_key", md5("pw").toStdString()},
                       {"account_type", "email"},
                       {"code", code.toStdString()},
                       {"platform", "MacOS"}};
    QCOMPARE(m_backend.post("/api/v1/auth/user/bind", body, token).code(), 0);

    // Same token, same account, now reachable by e-mail.
    const Answer profile = m_backend.call("GET", "/api/v1/auth/user", {}, token);
    QCOMPARE(profile.code(), 0);
    QCOMPARE(profile.data()["id"], device["id"]);
    const Answer login = m_backend.post("/api/v1/login", {{"account", "bound@example.org"},
                                                          {"account_key", md5("pw").toStdString()},
                                                          {"account_type", "email"}});
    QCOMPARE(login.code(), 0);
    QCOMPARE(login.data()["id"], device["id"]);
    // This token came from a direct post, not from emailLogin(), so it is recorded here.
    m_secrets.insert(str(login.data()["token"]));

    QCOMPARE(m_backend.post("/api/v1/auth/user/bind", body, token).code(), 1409);
    // The device identifier no longer names an account: the device starts a fresh one.
    Json fresh;
    // The returned token isn't needed; only the data written through the pointer is examined.
    deviceLogin("device-to-bind", &fresh);
    QCOMPARE(fresh["is_new"], Json(true));
    QVERIFY(fresh["id"] != device["id"]);
}

// Follows one purchase through: product list, payment methods, order, payment page, paid order,
// longer membership. The buyer's token, the order's number and the page's path carry over from
// step to step.
void BackendTest::orderPaidOnCheckoutPageExtendsMembership() {
    const Answer products = m_backend.call("GET", "/api/v2/products");
    QCOMPARE(products.code(), 0);
    QVERIFY(products.data().is_array() && products.data().size() >= 3);
    // Counts the products whose android_show is "2". There must be three or more, yet fewer than
    // the whole list, so the built-in list has to hold at least one product without that mark.
    int offered = 0;
    for (const Json& p : products.data()) {
        QVERIFY(p["id"].is_string() && p["name"].is_string() && p["price"].is_number_integer());
        QVERIFY(p["original_price"].is_number_integer() && p["bonus_days"].is_number_integer() &&
                p["days_count"].is_number_integer());
        offered += p["android_show"] == "2" ? 1 : 0;
    }
    QVERIFY(offered >= 3 && offered < int(products.data().size()));
    // Refers into products, which lives to the end of the test.
    const Json& monthly = products.data()[0];
    QCOMPARE(monthly["name"], Json("Month Card"));

    const Answer methods = m_backend.call("POST", "/api/v1/order/pay/methods/RU");
    QCOMPARE(methods.code(), 0);
    QStringList pmids;
    for (const Json& m : methods.data())
        pmids << str(m["pmid"]);
    // A list comparison, so the order in which the methods are offered is checked along with their
    // identifiers.
    QCOMPARE(pmids, (QStringList{"OWECHATPAY", "OALIPAY", "alipay_cn"}));

    const QString buyer = deviceLogin("device-buyer");
    const Json orderBody = {{"platform", "MacOS"}, {"product_id", monthly["id"]}, {"pay_type", "OWECHATPAY"}};
    const Answer created = m_backend.post("/api/v1/auth/order/create", orderBody, buyer);
    QCOMPARE(created.code(), 0);
    // dump() gives a number's digits for use in a path whatever its integer type; a string would
    // keep its quotes.
    const QString orderId = QString::fromStdString(created.data()["order_id"].dump());
    // The payment page is reached by a secret of 128 random bits, not by the order's number.
    const QString pagePath = str(created.data()["order_str"]).mid(m_backend.base.size());
    QVERIFY2(QRegularExpression("^/pay/[0-9a-f]{32}$").match(pagePath).hasMatch(), qPrintable(pagePath));
    // The second creation endpoint accepts the same body. Its order is not paid in this test.
    QCOMPARE(m_backend.post("/api/v1/auth/order/passion/create", orderBody, buyer).code(), 0);

    const Answer unpaid = m_backend.call("GET", "/api/v1/auth/order/" + orderId, {}, buyer);
    QCOMPARE(unpaid.code(), 0);
    QCOMPARE(keys(unpaid.data()),
             (std::vector<std::string>{"id", "product_id", "product_name", "status", "payment_method",
                                       "total_amount", "pay_status", "really_amount", "created_at"}));
    QCOMPARE(unpaid.data()["status"], Json("UNPAID"));
    QCOMPARE(unpaid.data()["total_amount"], monthly["price"]);
    // Another account asking for this order gets 1404, the code used elsewhere for things that
    // don't exist, so it learns nothing about the order.
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/order/" + orderId, {}, deviceLogin("device-other")).code(),
             1404);

    const Answer page = m_backend.call("GET", pagePath);
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.startsWith("text/html"));
    // The form posts back to the very path it was loaded from, which is the request made by hand
    // below.
    QVERIFY(page.body.contains("<form method=\"post\" action=\"" + pagePath.toUtf8() + "\">"));
    QVERIFY(page.body.contains(">Pay</button>"));
    QVERIFY(page.body.contains("29.90"));

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // The posted body is empty: the path with its token is all the server needs to know which
    // order is paid.
    const Answer paid = m_backend.call("POST", pagePath, QByteArray());
    QCOMPARE(paid.status, 200);
    QVERIFY(paid.body.contains("is paid"));
    const Answer after = m_backend.call("GET", "/api/v1/auth/order/" + orderId, {}, buyer);
    QCOMPARE(after.data()["status"], Json("PAID"));
    QCOMPARE(after.data()["really_amount"], monthly["price"]);

    // Reads the profile afresh at each call, so the end of membership can be compared before and
    // after the second payment.
    const auto expiry = [&] {
        const Answer p = m_backend.call("GET", "/api/v1/auth/user", {}, buyer);
        return std::make_pair(p.data()["is_vip"],
                              QDateTime::fromString(str(p.data()["expiration_at"]), Qt::ISODate));
    };
    const auto [vip, until] = expiry();
    QCOMPARE(vip, Json(1));
    const qint64 days = monthly["days_count"].get<int>() + monthly["bonus_days"].get<int>();
    // Membership ends at payment time plus the days. For 30 days in total that would be 30 * 86400
    // = 2592000 seconds after the time in before; the 60 seconds allow for the time the calls
    // take.
    QVERIFY(qAbs(until.toSecsSinceEpoch() - (before + days * 86400)) < 60);

    // Paying the same order twice grants nothing more.
    QCOMPARE(m_backend.call("POST", pagePath, QByteArray()).status, 200);
    // Compared exactly rather than within a tolerance, so even a small extension by the second
    // payment would show.
    QCOMPARE(expiry().second, until);
    QVERIFY(!m_backend.log().contains(pagePath.mid(5).toUtf8())); // the token stays out of the log
}

// Paying needs the order's own token: the order's number, a made-up token or none pay nothing,
// and another order's token pays that order only.
void BackendTest::payingNeedsTheOrdersToken() {
    // Two buyers, each with an order for the same product, so a payment credited to the wrong one
    // can be seen.
    const QString buyer = deviceLogin("device-token-buyer");
    const QString other = deviceLogin("device-token-other");
    const Json body = {{"platform", "MacOS"}, {"product_id", "1"}, {"pay_type", "OALIPAY"}};
    const Answer mine = m_backend.post("/api/v1/auth/order/create", body, buyer);
    const Answer theirs = m_backend.post("/api/v1/auth/order/create", body, other);
    QCOMPARE(mine.code(), 0);
    QCOMPARE(theirs.code(), 0);
    const QString myId = QString::fromStdString(mine.data()["order_id"].dump());
    // order_str is a full address; cutting off base leaves the path that call() expects.
    const QString theirPage = str(theirs.data()["order_str"]).mid(m_backend.base.size());
    // The lambda returns by value, so the status is copied out before the temporary Answer it came
    // from is gone.
    auto status = [&](const QString& token, const Json& id) {
        return m_backend.call("GET", "/api/v1/auth/order/" + QString::fromStdString(id.dump()), {}, token)
            .data()["status"];
    };

    // The order's number, an empty token and a made-up one of the right length; each is tried both
    // as a page to open and as a payment.
    for (const QString& path :
         {"/pay/" + myId, QString("/pay/"), QString("/pay/0123456789abcdef0123456789abcdef")}) {
        QCOMPARE(m_backend.call("GET", path).status, 404);
        QCOMPARE(m_backend.call("POST", path, QByteArray()).status, 404);
    }
    // The refusals alone don't prove enough, so the order itself is read back and must be
    // unchanged.
    QCOMPARE(status(buyer, mine.data()["order_id"]), Json("UNPAID"));

    QCOMPARE(m_backend.call("POST", theirPage, QByteArray()).status, 200);
    QCOMPARE(status(other, theirs.data()["order_id"]), Json("PAID"));
    QCOMPARE(status(buyer, mine.data()["order_id"]), Json("UNPAID"));
    // The other buyer's payment must not make this account a member either.
    QCOMPARE(m_backend.call("GET", "/api/v1/auth/user", {}, buyer).data()["is_vip"], Json(0));
}

// Without --demo-payments nothing can be ordered and there are no payment pages; a products
// file replaces what is sold and how it is paid for.
void BackendTest::shopWithoutDemoPaymentsAndFromAFile() {
    // The first product leaves out bonus_days and carries android_show "1"; the second has a name
    // outside ASCII, which must come back unchanged.
    QFile products(m_dir.filePath("products.json"));
    QVERIFY(products.open(QIODevice::WriteOnly));
    products.write(R"({"products": [
        {"id": "p-hidden", "name": "Week Card", "price": 500, "days_count": 7, "android_show": "1"},
        {"id": "p-year", "name": "年 套餐", "price": 1, "days_count": 365, "bonus_days": 5, "android_show": "2"}],
      "methods": [{"id": "9", "name": "OWECHATPAY", "pmid": "OWECHATPAY"}]})");
    // Closed before the process starts, so the buffered text is in the file when the backend reads
    // it.
    products.close();
    // A separate process with its own data directory, stopped by its destructor at the end of the
    // test.
    Backend backend;
    QVERIFY2(
        backend.start(m_dir.filePath("no-payments"), {"--products", products.fileName()}, cleanEnvironment()),
        backend.log().constData());

    const Json listed = backend.call("GET", "/api/v2/products").data();
    // The product with android_show "1" is listed as well: the server passes the mark on instead
    // of filtering by it.
    QCOMPARE(listed.size(), std::size_t(2));
    QCOMPARE(listed[1]["id"], Json("p-year"));
    QCOMPARE(listed[1]["name"], Json("年 套餐"));
    QCOMPARE(listed[1]["price"], Json(1));
    QCOMPARE(listed[1]["bonus_days"], Json(5));
    QCOMPARE(listed[0]["android_show"], Json("1"));
    // Exactly the one method from the file, with nothing added from the built-in ones.
    QCOMPARE(backend.call("POST", "/api/v1/order/pay/methods/RU").data(),
             (Json::array({{{"id", "9"}, {"name", "OWECHATPAY"}, {"pmid", "OWECHATPAY"}}})));

    const Answer login = backend.post(
        "/api/v1/login", {{"account", "d-np"}, {"account_key", "d-np"}, {"account_type", "APPLE_UID"}});
    const QString token = str(login.data()["token"]);
    // Both creation endpoints must refuse, even though the file does list this product and this
    // method.
    for (const char* path : {"/api/v1/auth/order/create", "/api/v1/auth/order/passion/create"}) {
        const Answer refused = backend.post(
            path, {{"platform", "MacOS"}, {"product_id", "p-year"}, {"pay_type", "OWECHATPAY"}}, token);
        QVERIFY(refused.code() != 0);
        QCOMPARE(refused.json["message"], Json("Payments are not configured"));
    }
    QCOMPARE(backend.call("GET", "/pay/1").status, 404);
}

// The upstreams' passwords go to members only: a non-member sees the same regions with empty
// credentials, and paying an order makes them appear.
void BackendTest::credentialsOnlyForMembers() {
    QFile upstreams(m_dir.filePath("member-upstreams.json"));
    QVERIFY(upstreams.open(QIODevice::WriteOnly));
    upstreams.write(
        R"({"HK": [{"server": "127.0.0.1", "server_port": 18001, "method": "aes-256-gcm", "password": "hk-one"}]})");
    upstreams.close();
    // 32 bytes, the length a key must have; startupRejectsBadOptions_data() has a shorter one
    // refused.
    const QByteArray key = "0123456789abcdef0123456789abcdef";
    QProcessEnvironment env = cleanEnvironment();
    env.insert("ORVANE_CONFIG_KEY", QString::fromLatin1(key));
    Backend backend;
    QVERIFY2(backend.start(m_dir.filePath("members"),
                           {"--upstreams", upstreams.fileName(), "--demo-payments"}, env),
             backend.log().constData());
    const Answer login = backend.post(
        "/api/v1/login", {{"account", "d-cred"}, {"account_key", "d-cred"}, {"account_type", "APPLE_UID"}});
    const QString token = str(login.data()["token"]);
    // This backend runs without --trial-minutes, so a new account is not a member yet.
    QCOMPARE(login.data()["is_vip"], Json(0));

    // Fetches and decrypts the configuration again at each call, so the same tag can be examined
    // before and after paying. A missing tag or an unreadable configuration gives null.
    auto outbound = [&](const char* tag) {
        const Json config = configuration(backend, token, false, key);
        if (!config.is_object())
            return Json();
        for (const Json& o : config["outbounds"])
            if (o["tag"] == tag)
                return o;
        return Json();
    };
    // Tags are made of the region and a two-digit position in its list, so the first HK server is
    // HK-01.
    const Json before = outbound("HK-01");
    QCOMPARE(before["type"], Json("shadowsocks"));
    QCOMPARE(before["server_port"], Json(18001));
    // The field is present but empty: a non-member sees the server's type and port, while the
    // password is withheld.
    QCOMPARE(before["password"], Json(""));

    const Answer created =
        backend.post("/api/v1/auth/order/create",
                     {{"platform", "MacOS"}, {"product_id", "1"}, {"pay_type", "OALIPAY"}}, token);
    QCOMPARE(
        backend.call("POST", str(created.data()["order_str"]).mid(backend.base.size()), QByteArray()).status,
        200);
    // The token is the one from before the payment. Membership therefore has to be looked up when
    // the configuration is requested, not fixed at sign-in.
    QCOMPARE(outbound("HK-01")["password"], Json("hk-one"));
}

// The rows differ in one region: US elsewhere, TW when the client says that it is in mainland
// China. The order counts, as the selector is compared as an array.
void BackendTest::configurationDecryptsToCoreConfig_data() {
    QTest::addColumn<bool>("fromCn");
    QTest::addColumn<QStringList>("regions");
    QTest::newRow("elsewhere") << false << QStringList{"HK", "JP", "SG", "US"};
    QTest::newRow("mainland China") << true << QStringList{"HK", "JP", "SG", "TW"};
}

// The shared backend has no upstreams file, so each region holds a single direct outbound, but the
// groups around them are built in full: a selector on top, one group per region and one over all.
void BackendTest::configurationDecryptsToCoreConfig() {
    QFETCH(bool, fromCn);
    QFETCH(QStringList, regions);
    const QString token = deviceLogin("device-config");
    // The default key fits because cleanEnvironment() removed any key set on the machine.
    const Json config = configuration(m_backend, token, fromCn, QByteArrayLiteral(ORVANE_DEFAULT_CONFIG_KEY));
    QVERIFY(config.is_object());

    QCOMPARE(config["log"]["level"], Json("info"));
    QCOMPARE(config["inbounds"].size(), 1u);
    QCOMPARE(config["inbounds"][0]["tag"], Json("mixed-in"));
    QCOMPARE(config["route"]["final"], Json("select"));
    QCOMPARE(config["experimental"]["clash_api"]["external_controller"], Json("127.0.0.1:13564"));

    // Indexed by tag, since outbounds refer to one another by tag and their position in the list
    // isn't what is tested.
    std::map<std::string, Json> byTag;
    for (const Json& o : config["outbounds"])
        byTag[o["tag"].get<std::string>()] = o;
    // For the row "elsewhere" this becomes ALL-auto, HK-auto, JP-auto, SG-auto, US-auto.
    Json expectedSelector = Json::array({"ALL-auto"});
    for (const QString& r : regions)
        expectedSelector.push_back((r + "-auto").toStdString());
    QCOMPARE(byTag["select"]["type"], Json("selector"));
    QCOMPARE(byTag["select"]["outbounds"], expectedSelector);
    QCOMPARE(byTag["direct"]["type"], Json("direct"));
    for (const QString& r : regions) {
        const Json& group = byTag[(r + "-auto").toStdString()];
        QCOMPARE(group["type"], Json("urltest"));
        QCOMPARE(group["outbounds"], Json::array({(r + "-01").toStdString()}));
        QCOMPARE(byTag[(r + "-01").toStdString()]["type"], Json("direct")); // no upstreams file
    }
    // Each region has one server here, so the overall group has as many members as there are
    // regions.
    QCOMPARE(byTag["ALL-auto"]["outbounds"].size(), std::size_t(regions.size()));

    // A fresh IV per answer: the same configuration never encrypts the same way twice.
    const Json body = {{"is_from_cn", fromCn}, {"platform", "macos"}, {"is_list_mode", false}};
    const Answer one = m_backend.post("/api/v1/auth/get_configs", body, token);
    const Answer two = m_backend.post("/api/v1/auth/get_configs", body, token);
    // 16 bytes is the AES block size, the length that CBC needs for its IV.
    QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(one.data()["iv"].get<std::string>())).size(),
             16);
    QVERIFY(one.data()["iv"] != two.data()["iv"]);
    QVERIFY(one.data()["encrypted"] != two.data()["encrypted"]);
}

// Each row is a request and the answer it must get. The HTTP status stays 200 when the request
// reached an endpoint, with the failure told by code; 404 is for a path and method that match
// none.
void BackendTest::badInputAnswersEnvelope_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body"); // "-" sends none
    QTest::addColumn<QString>("auth");    // "none", "device" (a real session) or "bogus"
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");

    // Serves the rows that need either a real session or no token. The made-up token is a third
    // case and is therefore added without this helper.
    const auto row = [](const char* name, const char* method, const char* path, const QByteArray& body,
                        bool signedIn, int status, int code) {
        QTest::newRow(name) << QByteArray(method) << QString(path) << QByteArray(body)
                            << QString(signedIn ? "device" : "none") << status << code;
    };
    row("not JSON", "POST", "/api/v1/login", "account=a", false, 200, 1000);
    row("JSON array", "POST", "/api/v1/login", "[1,2]", false, 200, 1000);
    row("empty body", "POST", "/api/v1/login", "-", false, 200, 1000);
    // Refused before a document is built: deeper than eight levels, wider than 64 members.
    row("nested nine deep", "POST", "/api/v1/login", R"({"a":[[[[[[[[1]]]]]]]]})", false, 200, 1000);
    // Twenty thousand brackets: a parser that recursed once per level could run out of stack, and
    // the check for a running process would then fail.
    row("nested ten thousand deep", "POST", "/api/v1/login",
        "{\"a\":" + QByteArray(10000, '[') + QByteArray(10000, ']') + "}", false, 200, 1000);
    // members(2) gives {"k0":0,"k1":0}; the comma goes in front of each member but the first.
    const auto members = [](int count) {
        QByteArray object = "{";
        for (int i = 0; i < count; ++i)
            object += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
        return object + "}";
    };
    // One more than the 64 members allowed, so this row pins the limit itself.
    row("65 members", "POST", "/api/v1/login", members(65), false, 200, 1000);
    // Sent to another endpoint than the row before, so the limit is seen to hold beyond sign-in.
    row("5000 members", "POST", "/api/v1/device_code", members(5000), false, 200, 1000);
    row("missing account_type", "POST", "/api/v1/login", R"({"account":"d","account_key":"d"})", false, 200,
        1000);
    // A number is not turned into text, even where it would read the same as the key.
    row("account not a string", "POST", "/api/v1/login",
        R"({"account":7,"account_key":"7","account_type":"APPLE_UID"})", false, 200, 1000);
    row("unknown account_type", "POST", "/api/v1/login",
        R"({"account":"d","account_key":"d","account_type":"phone"})", false, 200, 1000);
    // Well formed, so the answer is 1403 for a key that doesn't fit and not 1000 for malformed
    // input.
    row("device key differs", "POST", "/api/v1/login",
        R"({"account":"d","account_key":"x","account_type":"APPLE_UID"})", false, 200, 1403);
    // An e-mail account's key has to look like a digest. Plain text answers 1000 even though the
    // address has no account here, which by itself would be 1404.
    row("password not a digest", "POST", "/api/v1/login",
        R"({"account":"a@example.org","account_key":"secret","account_type":"email"})", false, 200, 1000);
    row("malformed e-mail", "POST", "/api/v1/device_code", R"({"email":"not-an-address"})", false, 200, 1000);
    // The key has the form of a digest, so what is refused is the account type: registration is
    // not for devices.
    row("register as device", "POST", "/api/v1/register",
        R"({"account":"a@example.org","account_key":"0cc175b9c0f1b6a831c399e269772661","account_type":"APPLE_UID","code":"1"})",
        false, 200, 1000);
    // The text "false" is not accepted for the boolean. The row is signed in so that the body, not
    // a missing token, decides the answer.
    row("is_from_cn as text", "POST", "/api/v1/auth/get_configs", R"({"is_from_cn":"false"})", true, 200,
        1000);
    row("is_from_cn missing", "POST", "/api/v1/auth/get_configs", R"({"platform":"macos"})", true, 200, 1000);
    // 1404 in the envelope with HTTP 200: the endpoint exists, the product doesn't.
    row("unknown product", "POST", "/api/v1/auth/order/create",
        R"({"product_id":"nope","pay_type":"OALIPAY"})", true, 200, 1404);
    row("pay_type a number", "POST", "/api/v1/auth/order/create", R"({"product_id":"1","pay_type":5})", true,
        200, 1000);
    // A word in place of the number is answered like an order that doesn't exist, not like
    // malformed input.
    row("order id not a number", "GET", "/api/v1/auth/order/abc", "-", true, 200, 1404);
    row("no token", "GET", "/api/v1/auth/user", "-", false, 200, 1401);
    QTest::newRow("made-up token") << QByteArray("GET") << QString("/api/v1/auth/user") << QByteArray("-")
                                   << QString("bogus") << 200 << 1401;
    // Nothing is served under this path, so HTTP itself says 404 too, still with the JSON envelope
    // as its body.
    row("unknown endpoint", "GET", "/api/v1/nothing", "-", false, 404, 1404);
    // A GET on the sign-in path counts as unknown, just like a path that doesn't exist.
    row("known path, wrong method", "GET", "/api/v1/login", "-", false, 404, 1404);
    // The whole path has to match, not only its beginning.
    row("known path with a suffix", "POST", "/api/v1/login/more", "{}", false, 404, 1404);
}

// One body for all rows. Besides the status and code, each answer must be JSON with a readable
// message and a data member, and the server must outlive the request.
void BackendTest::badInputAnswersEnvelope() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, auth);
    QFETCH(int, status);
    QFETCH(int, code);

    // The made-up token is 64 hex digits, so by its form it could pass for a real one and only the
    // lookup can refuse it.
    const QString token = auth == "device"  ? deviceLogin("device-bad-input")
                          : auth == "bogus" ? QString(64, u'a')
                                            : QString();
    // Turns the "-" of the table into no body at all, which send() keeps apart from an empty one.
    const Answer a =
        m_backend.call(method, path, body == "-" ? std::nullopt : std::optional<QByteArray>(body), token);
    QCOMPARE(a.status, status);
    QCOMPARE(a.contentType, QByteArray("application/json"));
    QCOMPARE(a.code(), code);
    QVERIFY2(a.message().size() > 5, qPrintable(a.message()));
    QVERIFY(a.json.contains("data"));
    QVERIFY(m_backend.running());
}

// The token of a deleted account gets an answer of its own: the profile gives 1400 with a "no
// rows" message instead of 1401, while logout with the same token still answers 0.
void BackendTest::deletedAccountAnswersNoRows() {
    const QString token = deviceLogin("device-deleted");
    QCOMPARE(m_backend.call("DELETE", "/api/v1/auth/user", {}, token).code(), 0);
    const Answer gone = m_backend.call("GET", "/api/v1/auth/user", {}, token);
    QCOMPARE(gone.code(), 1400);
    QVERIFY2(gone.message().contains("no rows"), qPrintable(gone.message()));
    QCOMPARE(m_backend.call("POST", "/api/v1/auth/logout/device-deleted", {}, token).code(), 0);
}

// Endpoints that are called without a token: plain text, an empty answer, client settings and
// static pages. The address, country and version checked here are the defaults that
// optionsShapeWhatIsServed() overrides.
void BackendTest::plainEndpoints() {
    const Answer host = m_backend.call("GET", "/host_bl.txt");
    QCOMPARE(host.status, 200);
    // trimmed() allows for a line end after the address.
    QCOMPARE(host.body.trimmed(), (m_backend.base + "/api").toUtf8());

    const Answer trace = m_backend.call("GET", "/cdn-cgi/trace");
    QCOMPARE(trace.status, 200);
    const QStringList lines = QString::fromUtf8(trace.body).split(u'\n');
    QVERIFY(lines.contains("ip=127.0.0.1"));
    QVERIFY(lines.contains("loc=US"));

    const Answer empty = m_backend.call("GET", "/generate_204");
    QCOMPARE(empty.status, 204);
    QVERIFY(empty.body.isEmpty());

    const Answer config = m_backend.call("GET", "/api/v2/config");
    QCOMPARE(config.code(), 0);
    QCOMPARE(config.data()[0], (Json{{"name", "start_show_client_version_macos"}, {"val", "1.0.0"}}));
    for (const Json& entry : config.data())
        QVERIFY(entry["name"].is_string() && entry["val"].is_string());

    for (const char* page :
         {"/index.html", "/download.html", "/dist/index.html", "/privacy.html", "/terms.html",
          "/zh/privacy.html", "/TermsofServiceEN.html", "/TermsofServiceCN.html", "/PrivacyPolicyEN.html",
          "/PrivacyPolicyCN.html", "/AutoRenewServiceEN.html", "/AutoRenewServiceCN.html"}) {
        const Answer a = m_backend.call("GET", page);
        // The closing tag shows that the page arrived whole; the path is passed as the message so
        // that a failure names the page.
        QVERIFY2(a.status == 200 && a.contentType.startsWith("text/html") && a.body.contains("</html>"),
                 page);
    }
    QVERIFY(m_backend.call("GET", "/PrivacyPolicyCN.html").body.contains("lang=\"zh\""));
    QCOMPARE(m_backend.call("GET", "/missing.html").status, 404);
}

// Starts a backend with its options set and checks that each of them shows up in an answer or in
// the log, then starts another on the same directory to see what was kept.
void BackendTest::optionsShapeWhatIsServed() {
    // Two servers for HK, one for JP and none for the other regions, so the numbering, a second
    // cipher and the direct fallback can all be seen.
    QFile upstreams(m_dir.filePath("upstreams.json"));
    QVERIFY(upstreams.open(QIODevice::WriteOnly));
    upstreams.write(
        R"({"HK": [{"server": "127.0.0.1", "server_port": 18001, "method": "aes-256-gcm", "password": "hk-one"},
                               {"server": "127.0.0.1", "server_port": 18002, "method": "aes-256-gcm", "password": "hk-two"}],
                        "JP": [{"server": "10.0.0.9", "server_port": 8388, "method": "chacha20-ietf-poly1305", "password": "jp"}]})");
    upstreams.close();

    const QByteArray key = "0123456789abcdef0123456789abcdef";
    QProcessEnvironment env = cleanEnvironment();
    env.insert("ORVANE_CONFIG_KEY", QString::fromLatin1(key));
    // --log-codes stands alone; the others are pairs of option and value.
    const QStringList options =
        QStringList{"--log-codes"} + QStringList{"--fixed-code",     "135790",
                                                 "--trial-minutes",  "60",
                                                 "--trace-loc",      "jp",
                                                 "--min-version",    "2.1.0",
                                                 "--upstreams",      upstreams.fileName(),
                                                 "--host-file-base", "https://api.example.net/api",
                                                 "--device-limit",   "3"};
    // Kept in a variable because the second process must open the same directory.
    const QString data = m_dir.filePath("configured");
    Backend backend;
    QVERIFY2(backend.start(data, options, env), backend.log().constData());

    // New accounts start with the trial; the limit is announced.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const Answer login = backend.post(
        "/api/v1/login", {{"account", "d1"}, {"account_key", "d1"}, {"account_type", "APPLE_UID"}});
    QCOMPARE(login.code(), 0);
    // The trial counts as membership, which is why the passwords are filled in below;
    // credentialsOnlyForMembers() shows them empty for an account without one.
    QCOMPARE(login.data()["is_vip"], Json(1));
    QCOMPARE(login.data()["device_count"], Json(3));
    const qint64 until =
        QDateTime::fromString(str(login.data()["expiration_at"]), Qt::ISODate).toSecsSinceEpoch();
    // 60 trial minutes are 3600 seconds; the tolerance covers the time the sign-in takes.
    QVERIFY(qAbs(until - (now + 3600)) < 60);
    const QString token = str(login.data()["token"]);

    // Upstreams from the file; a region it does not list goes out directly.
    const Json config = configuration(backend, token, false, key);
    QVERIFY(config.is_object());
    std::map<std::string, Json> byTag;
    for (const Json& o : config["outbounds"])
        byTag[o["tag"].get<std::string>()] = o;
    QCOMPARE(byTag["HK-auto"]["outbounds"], Json::array({"HK-01", "HK-02"}));
    // The whole object is compared, so a missing or additional field fails as well as a wrong
    // value.
    QCOMPARE(byTag["HK-02"], (Json{{"type", "shadowsocks"},
                                   {"tag", "HK-02"},
                                   {"server", "127.0.0.1"},
                                   {"server_port", 18002},
                                   {"method", "aes-256-gcm"},
                                   {"password", "hk-two"}}));
    QCOMPARE(byTag["JP-01"]["method"], Json("chacha20-ietf-poly1305"));
    QCOMPARE(byTag["US-01"]["type"], Json("direct"));
    // Single servers in region order, not the regional groups: both from HK, then the one from JP,
    // then the direct outbounds of SG and US.
    QCOMPARE(byTag["ALL-auto"]["outbounds"], Json::array({"HK-01", "HK-02", "JP-01", "SG-01", "US-01"}));

    // Given as jp and served as JP. The line ends on both sides make sure that this is a whole
    // line of the answer.
    QVERIFY(backend.call("GET", "/cdn-cgi/trace").body.contains("\nloc=JP\n"));
    QCOMPARE(backend.call("GET", "/host_bl.txt").body.trimmed(), QByteArray("https://api.example.net/api"));
    QCOMPARE(backend.call("GET", "/api/v2/config").data()[0]["val"], Json("2.1.0"));

    // The fixed code works without anyone reading the mail; the developer's flag logs it.
    QCOMPARE(backend.post("/api/v1/device_code", {{"email", "fixed@example.org"}}).code(), 0);
    // The shared backend runs without --log-codes, and logKeepsSecretsOut() checks that this text
    // is absent from its log.
    QVERIFY(backend.log().contains("verification code 135790"));
    QCOMPARE(backend
                 .post("/api/v1/register", {{"account", "fixed@example.org"},
                                            {"account_key", md5("pw").toStdString()},
                                            {"account_type", "email"},
                                            {"code", "135790"}})
                 .code(),
             0);

    // Everything lives in the data directory and survives a restart.
    backend.stop();
    // May listen on another port, so the calls below go through this object and its own base.
    Backend again;
    QVERIFY2(again.start(data, options, env), again.log().constData());
    // The token was issued before the restart, so sessions have to be stored and not just held in
    // memory.
    QCOMPARE(again.call("GET", "/api/v1/auth/user", {}, token).code(), 0);
    QCOMPARE(again
                 .post("/api/v1/login", {{"account", "fixed@example.org"},
                                         {"account_key", md5("pw").toStdString()},
                                         {"account_type", "email"}})
                 .code(),
             0);
}

// The database never holds a client's password digest as it came, and only its owner can read
// it; codes to one address are spaced and capped, and wrong passwords pause the address's sign-in
// from where they came.
void BackendTest::secretsHashedAndLimitsKept() {
    const QString data = m_dir.filePath("limits");
    Backend backend;
    // No --code-interval here, unlike the shared backend, so the default spacing between codes
    // applies.
    QVERIFY2(backend.start(data, {"--fixed-code", "246810"}, cleanEnvironment()), backend.log().constData());
    auto registerBody = [](const char* address) {
        return Json{{"account", address},
                    {"account_key", md5("pw").toStdString()},
                    {"account_type", "email"},
                    {"code", "246810"}};
    };
    QCOMPARE(backend.post("/api/v1/device_code", {{"email", "a@example.org"}}).code(), 0);
    QCOMPARE(backend.post("/api/v1/register", registerBody("a@example.org")).code(), 0);

    // a second code within the minute is refused, with a message
    const Answer again = backend.post("/api/v1/device_code", {{"email", "a@example.org"}});
    // 1429 is the code for a limit that has been reached; it returns below for a paused sign-in
    // and in the tests of sources and guesses.
    QCOMPARE(again.code(), 1429);
    QVERIFY(!again.message().isEmpty());
    // The spacing is counted per address, so a second address is served at once.
    QCOMPARE(backend.post("/api/v1/device_code", {{"email", "b@example.org"}}).code(), 0);

    // ten wrong passwords, then even the right one waits
    const Json wrong{
        {"account", "a@example.org"}, {"account_key", md5("nope").toStdString()}, {"account_type", "email"}};
    const Json right{
        {"account", "a@example.org"}, {"account_key", md5("pw").toStdString()}, {"account_type", "email"}};
    // The right password works before the wrong ones are tried, so its refusal afterwards can be
    // put down to the pause.
    QCOMPARE(backend.post("/api/v1/login", right).code(), 0);
    // Ten tries are answered 1403 as ordinary wrong passwords; the next one, with the right
    // password, gets 1429.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(backend.post("/api/v1/login", wrong).code(), 1403);
    const Answer paused = backend.post("/api/v1/login", right);
    QCOMPARE(paused.code(), 1429);
    QVERIFY(paused.message().contains("minutes"));

    // what lies on disk: no digest as sent, and for the owner only
    backend.stop();
    // The -wal file is read too, since SQLite may keep recent changes there rather than in the
    // main file. A file that can't be opened is passed over.
    QByteArray stored;
    for (const char* suffix : {"", "-wal"}) {
        QFile file(data + "/orvane-backend.sqlite" + QString::fromLatin1(suffix));
        if (file.open(QIODevice::ReadOnly))
            stored += file.readAll();
    }
    // Finding the address shows that the account's data was really read; without this the next
    // check could pass on empty bytes.
    QVERIFY(stored.contains("a@example.org"));
    QVERIFY(!stored.contains(md5("pw").toUtf8()));
    // The mark in front of a PBKDF2 hash, expected to be stored in place of the digest.
    QVERIFY(stored.contains("pbkdf2-sha256$"));
    // Keeps only the bits that must be clear and expects none to be left: other users can neither
    // list nor enter the directory, and the group can't list it.
    QCOMPARE(QFile::permissions(data) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
             QFile::Permissions());
    QCOMPARE(QFile::permissions(data + "/orvane-backend.sqlite") & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
}

// A request larger than the server takes is answered 413 (431 for its headers) as soon as that
// shows, from a declared length before any of the body or from the bytes as they come, and the
// connection is closed: nothing like the whole body is ever taken in.
void BackendTest::oversizedRequestsStopAtTheDoor_data() {
    QTest::addColumn<QByteArray>("request"); // sent in full first
    QTest::addColumn<qint64>("stream");      // body bytes offered after it while no answer has come
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<int>("status");

    // Headers without the final blank line, so each row can add its own framing header and then
    // end them.
    const QByteArray login =
        "POST /api/v1/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    // 100 << 20 is 104857600, the length declared in the first row.
    const qint64 hundredMb = 100 << 20;
    QTest::newRow("declares 100 MB") << login + "Content-Length: 104857600\r\n\r\n"
                                     << hundredMb << false << 413;
    // 64 KiB is 65536, so 65537 is the smallest length over the limit.
    QTest::newRow("declares a byte over 64 KiB") << login + "Content-Length: 65537\r\n\r\n"
                                                 << qint64(65537) << false << 413;
    QTest::newRow("chunks without end") << login + "Transfer-Encoding: chunked\r\n\r\n"
                                        << hundredMb << true << 413;
    // The header block is never ended, and neither is its last line, so the limit has to act on
    // the bytes as they arrive rather than on a finished request.
    QTest::newRow("headers without end")
        << "GET /api/v2/config HTTP/1.1\r\n" + QByteArray(2000, 'X') + ": y\r\n" + QByteArray(20000, 'z')
        << qint64(0) << false << 431;
    // Line ends in front of a request line count towards the header limit as well, although no
    // request has begun.
    QTest::newRow("blank lines without end") << QByteArray(20000, '\n') << qint64(0) << false << 431;

    // At the limits a request goes through to its handler, which refuses the over-long device.
    const QByteArray prefix = R"({"account_type":"APPLE_UID","account_key":"x","account":")";
    // The prefix is 57 bytes and the closing quote and brace are 2, which leaves 65477 letters for
    // a body of exactly 65536.
    const QByteArray atLimit = prefix + QByteArray(65536 - prefix.size() - 2, 'a') + "\"}";
    QTest::newRow("body of 64 KiB") << login + "Content-Length: 65536\r\n\r\n" + atLimit << qint64(0) << false
                                    << 200;
    // One chunk of 2 bytes holding {}, then the zero chunk that ends the body. The handler gets an
    // empty object, so the refusal is about its content and not its framing.
    QTest::newRow("small chunked body") << login + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"
                                        << qint64(0) << false << 200;
}

void BackendTest::oversizedRequestsStopAtTheDoor() {
    QFETCH(QByteArray, request);
    QFETCH(qint64, stream);
    QFETCH(bool, chunked);
    QFETCH(int, status);

    // Uses a raw socket because the body has to be offered piece by piece and the closing of the
    // connection observed, neither of which call() can do.
    const RawAnswer a = exchange(m_backend.base, request, stream, chunked);
    QCOMPARE(a.status, status);
    // Refused and admitted rows both carry 1000, the first for their size and the second from the
    // handler, so it is the HTTP status that tells them apart.
    QCOMPARE(a.code(), 1000);
    QVERIFY2(!a.message().isEmpty(), a.head.constData());
    if (status != 200) {
        QVERIFY2(a.head.contains("Connection: close"), a.head.constData());
        QVERIFY(a.closed);
        // 16 << 20 is 16777216 bytes. Socket buffers let the client send part of the body before
        // it sees the answer, so the bound is generous, yet far below the 100 MB on offer.
        QVERIFY2(a.streamed < 16 << 20, qPrintable(QString::number(a.streamed)));
    }
    QVERIFY(m_backend.running());
    // A refused request must not keep the next client from being served.
    QCOMPARE(m_backend.call("GET", "/generate_204").status, 204);
}

// New device accounts are limited per source: a flood of sign-ups from one address gets a few
// accounts, while another address still signs up; the client cannot pick its source with a
// header the server has not been told to trust.
void BackendTest::newDevicesLimitedPerSource() {
    Backend backend;
    QVERIFY2(backend.start(m_dir.filePath("sources"), {"--trial-minutes", "60"}, cleanEnvironment()),
             backend.log().constData());

    // The requests are started without waiting for answers. QNetworkAccessManager spreads them
    // over a few connections and queues the rest, so they stay in flight while the other source
    // signs up.
    QList<QNetworkReply*> flood;
    for (int i = 0; i < 1000; ++i) {
        const QString device = QStringLiteral("flood-%1").arg(i);
        flood << backend.send("POST", "/api/v1/login",
                              QByteArray::fromStdString(deviceLoginBody(device).dump()), {}, device);
    }
    // Once the flood is under way (its first answer is in), another source signs up.
    QVERIFY(QTest::qWaitFor(
        [&] { return std::any_of(flood.begin(), flood.end(), [](auto* r) { return r->isFinished(); }); },
        kWaitMs));
    const RawAnswer other = exchange(backend.base, postRequest("/api/v1/login", deviceLoginBody("elsewhere")),
                                     0, false, "127.0.0.2");
    QCOMPARE(other.code(), 0);
    QCOMPARE(other.json["data"]["is_new"], Json(true));

    // Which of the thousand devices get in isn't fixed, so the admitted ones are collected here;
    // the last check needs one that has an account.
    QStringList admitted;
    for (int i = 0; i < flood.size(); ++i) {
        const Answer a = Backend::finish(flood[i]);
        if (a.code() == 0) {
            admitted << QStringLiteral("flood-%1").arg(i);
            continue;
        }
        QCOMPARE(a.code(), 1429);
        QVERIFY2(a.message().contains("network"), qPrintable(a.message()));
    }
    // Exactly 30 new accounts for one source; the other 970 were each checked above to be refused
    // with 1429.
    QCOMPARE(admitted.size(), 30);

    const Answer spoofed = backend.post("/api/v1/login", deviceLoginBody("spoofed"), {}, {},
                                        {{"X-Forwarded-For", "203.0.113.9"}});
    QCOMPARE(spoofed.code(), 1429);
    // Devices that have their account sign in as before.
    QCOMPARE(backend.post("/api/v1/login", deviceLoginBody(admitted.first())).code(), 0);
}

// Wrong passwords pause sign-in for that address from that source only. Behind a trusted proxy
// the source is the address the proxy appends last, whatever the client put before it.
void BackendTest::wrongPasswordsPauseOnlyTheirSource() {
    Backend backend;
    QVERIFY2(backend.start(m_dir.filePath("pause"),
                           {"--fixed-code", "555555", "--trusted-proxy", "127.0.0.1"}, cleanEnvironment()),
             backend.log().constData());
    QCOMPARE(backend.post("/api/v1/device_code", {{"email", "owner@example.org"}}).code(), 0);
    QCOMPARE(backend
                 .post("/api/v1/register", {{"account", "owner@example.org"},
                                            {"account_key", md5("pw").toStdString()},
                                            {"account_type", "email"},
                                            {"code", "555555"}})
                 .code(),
             0);
    // Signs in as the owner and returns just the answer's code. An empty forwardedFor sends no
    // header, which leaves the connection's own address as the source.
    const auto signIn = [&](const QByteArray& forwardedFor, const QString& password) {
        const Json body{{"account", "owner@example.org"},
                        {"account_key", md5(password).toStdString()},
                        {"account_type", "email"}};
        Backend::Headers headers;
        if (!forwardedFor.isEmpty())
            headers.append({"X-Forwarded-For", forwardedFor});
        return backend.post("/api/v1/login", body, {}, {}, headers).code();
    };

    for (int i = 0; i < 10; ++i)
        QCOMPARE(signIn("198.51.100.66", "guess"), 1403);
    QCOMPARE(signIn("198.51.100.66", "pw"), 1429);
    // Still paused: the last entry is taken as the source, and putting another address in front
    // changes nothing. That other address, sent alone on the next line, gets in.
    QCOMPARE(signIn("198.51.100.7, 198.51.100.66", "pw"), 1429);
    QCOMPARE(signIn("198.51.100.7", "pw"), 0); // the owner, from home
    QCOMPARE(signIn("", "pw"), 0);             // and from the proxy's own address
}

// Wrong codes are capped per address for the day across all its codes: a fresh code buys no
// fresh guesses, so guessing a code is hopeless. Other addresses are not affected.
void BackendTest::codeGuessesCappedPerAddress() {
    Backend backend;
    // Without spacing between codes the loop below can ask for them back to back, and the limit on
    // guesses is what gets tested.
    QVERIFY2(backend.start(m_dir.filePath("guesses"), {"--fixed-code", "246810", "--code-interval", "0"},
                           cleanEnvironment()),
             backend.log().constData());
    const auto registerWith = [&](const char* address, const char* code) {
        return backend.post("/api/v1/register", {{"account", address},
                                                 {"account_key", md5("pw").toStdString()},
                                                 {"account_type", "email"},
                                                 {"code", code}});
    };
    // Four codes with five wrong guesses each make 20 tries, all answered 1410. A fifth code is
    // still sent, but the 21st try gets 1429 although its code is right.
    for (int round = 0; round < 4; ++round) {
        QCOMPARE(backend.post("/api/v1/device_code", {{"email", "target@example.org"}}).code(), 0);
        for (int guess = 0; guess < 5; ++guess)
            QCOMPARE(registerWith("target@example.org", "000000").code(), 1410);
    }
    QCOMPARE(backend.post("/api/v1/device_code", {{"email", "target@example.org"}}).code(), 0);
    const Answer capped = registerWith("target@example.org", "246810");
    QCOMPARE(capped.code(), 1429);
    QVERIFY2(capped.message().contains("hours"), qPrintable(capped.message()));

    QCOMPARE(backend.post("/api/v1/device_code", {{"email", "other@example.org"}}).code(), 0);
    QCOMPARE(registerWith("other@example.org", "246810").code(), 0);
}

// Each row has one bad setting and a piece of text that the error output must contain, so the
// message has to point at what is wrong.
void BackendTest::startupRejectsBadOptions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("upstreams"); // written to a file passed with --upstreams when not empty
    QTest::addColumn<QString>("complaint");

    QTest::newRow("short key") << QStringList{"--config-key", "too-short"} << QByteArray() << "32 bytes";
    QTest::newRow("device limit 0") << QStringList{"--device-limit", "0"} << QByteArray() << "--device-limit";
    QTest::newRow("trace country") << QStringList{"--trace-loc", "USA"} << QByteArray() << "--trace-loc";
    QTest::newRow("upstreams not JSON") << QStringList{} << QByteArray("{oops") << "not a JSON object";
    // 70000 is above 65535, the highest port number.
    QTest::newRow("upstream port")
        << QStringList{}
        << QByteArray(R"({"HK":[{"server":"h","server_port":70000,"method":"m","password":"p"}]})")
        << "server_port";
    // A region in lower case is refused here, whereas --trace-loc accepts jp and turns it into
    // upper case.
    QTest::newRow("upstream region")
        << QStringList{}
        << QByteArray(R"({"hk":[{"server":"h","server_port":1,"method":"m","password":"p"}]})")
        << "two-letter";
    // A host name is refused; wrongPasswordsPauseOnlyTheirSource() shows an IP address being
    // accepted.
    QTest::newRow("trusted proxy") << QStringList{"--trusted-proxy", "proxy.example"} << QByteArray()
                                   << "--trusted-proxy";
    // Only the path is needed at this point; the test function writes the file before it starts
    // the process.
    QTest::newRow("products not a list")
        << QStringList{"--products", m_dir.filePath("products-bad.json")} << QByteArray() << "\"products\"";
}

// Runs the process directly instead of through Backend, whose start() would report just false:
// this test needs the exit code and both output channels.
void BackendTest::startupRejectsBadOptions() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, upstreams);
    QFETCH(QString, complaint);

    // Written again for each row, though only the row that passes --products reads it.
    QFile badProducts(m_dir.filePath("products-bad.json"));
    QVERIFY(badProducts.open(QIODevice::WriteOnly | QIODevice::Truncate));
    badProducts.write(R"({"products": {"id": "1"}})");
    badProducts.close();
    if (!upstreams.isEmpty()) {
        // This object goes out of scope, and closes the file, before the process starts, so the
        // buffered text is there to be read.
        QFile file(m_dir.filePath("bad-upstreams.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(upstreams);
        options << "--upstreams" << file.fileName();
    }
    QProcess process;
    process.setProcessEnvironment(cleanEnvironment());
    process.start(backendProgram(), QStringList{"--data", m_dir.filePath("rejected")} + options);
    // A backend that accepted the options would go on serving, and this wait would fail after
    // kWaitMs.
    QVERIFY(process.waitForFinished(kWaitMs));
    // A crash would also end the process, so NormalExit makes sure that the program itself chose
    // to stop.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY(process.exitCode() != 0);
    // The "listening" line goes to standard output, so an empty channel means that the backend
    // never announced itself.
    QVERIFY(process.readAllStandardOutput().isEmpty());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(complaint), qPrintable(err));
}

// Searches the shared backend's log of the whole run. It depends on earlier slots: the 1507 line
// comes from deviceLimitSignsOutOldestSession() and the secrets from the sign-in helpers, so it
// fails when run by itself.
void BackendTest::logKeepsSecretsOut() {
    const QByteArray log = m_backend.log();
    // First makes sure that requests are logged at all, with method, path, status and code, since
    // an empty log would pass each of the checks for absence.
    QVERIFY(log.contains("POST /api/v1/login 200 code=0"));
    QVERIFY(log.contains("GET /api/v1/auth/user 200 code=1507"));
    // Without gathered secrets the loop below would check nothing and still pass.
    QVERIFY(!m_secrets.isEmpty());
    for (const QString& secret : std::as_const(m_secrets)) {
        // contains() is true for an empty string, so one in the set would be reported as a leak.
        if (!secret.isEmpty())
            QVERIFY2(!log.contains(secret.toUtf8()), qPrintable("leaked " + secret.left(8)));
    }
    // The field name stands for request bodies and the header name for request headers: were
    // either logged whole, its name would show up here.
    QVERIFY(!log.contains("account_key"));
    QVERIFY(!log.contains("Authorization"));
    QVERIFY(!log.contains("verification code"));
}

// Creates a QCoreApplication, without a GUI, for the event loop that the network classes need. The
// moc file is included below it because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(BackendTest)
#include "test_backend.moc"
