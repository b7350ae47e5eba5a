/*
 * Takes the raw bytes of one HTTP request through the backend in-process and returns, as text, the
 * first rule its answer breaks. run() shows the bytes to the guard, has parse() build a Request
 * from them, seeds a new in-memory store, waits for the Api's reply and gives it to brokenRule().
 * An empty result means either that the rules checked were kept or that the bytes never reached a
 * handler. Accounts, sessions and codes are made anew for each run, while the data folder and the
 * hasher last as long as the Harness. Qt's process-wide message handler is replaced for that time
 * too.
 */
#include "BackendRequestHarness.h"

#include "Api.h"
#include "Catalog.h"
#include "Crypto.h"
#include "RequestGuard.h"
#include "SecretHasher.h"
#include "Store.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDateTime>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

namespace backendfuzz {

namespace {

using Json = nlohmann::ordered_json;
using Method = QHttpServerRequest::Method;

// Hashing as in production, minus the cost: nothing hashed here is kept.
constexpr int kCheapIterations = 1;

QString sha256(const QByteArray& text) {
    return Crypto::sha256Hex(text);
}

QString md5(const QByteArray& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

Method methodOf(QByteArrayView name) {
    // The methods Qt's server knows by name; any other is Unknown.
    static const std::pair<const char*, Method> known[] = {
        {"GET", Method::Get},     {"PUT", Method::Put},         {"DELETE", Method::Delete},
        {"POST", Method::Post},   {"HEAD", Method::Head},       {"OPTIONS", Method::Options},
        {"PATCH", Method::Patch}, {"CONNECT", Method::Connect},
    };
    // The comparison is exact, so "get" in lower case ends up as Unknown.
    for (const auto& [text, method] : known) {
        if (name == QByteArrayView(text))
            return method;
    }
    return Method::Unknown;
}

// A chunked body as far as it is well formed.
QByteArray dechunk(QByteArrayView rest) {
    QByteArray body;
    while (true) {
        const qsizetype lineEnd = rest.indexOf('\n');
        if (lineEnd < 0)
            return body;
        QByteArray sizeText = rest.first(lineEnd).toByteArray();
        sizeText = sizeText.left(sizeText.indexOf(';')).trimmed();
        bool ok = false;
        const qlonglong size = sizeText.toLongLong(&ok, 16);
        rest = rest.sliced(lineEnd + 1);
        // A size that does not parse, a zero, or more bytes than are left ends the body with what
        // was gathered so far. This also keeps first() and sliced() below in range, which they
        // require of their caller.
        if (!ok || size <= 0 || size > rest.size())
            return body;
        body += rest.first(size);
        rest = rest.sliced(size);
        while (!rest.isEmpty() && (rest.front() == '\r' || rest.front() == '\n'))
            rest = rest.sliced(1);
    }
}

// The request the server's parser would hand on, read leniently the way it reads: blank lines
// before the request line skipped, "\n" taken for "\r\n", a body by its declared length or its
// chunks. None when there is no request line.
std::optional<Request> parse(QByteArrayView bytes) {
    while (!bytes.isEmpty() && QByteArrayView(" \t\r\n\v").contains(bytes.front()))
        bytes = bytes.sliced(1);
    qsizetype headEnd = -1;
    qsizetype bodyStart = -1;
    // Finds the first line feed followed by an empty line. In "GET / HTTP/1.1\r\n\r\nab" that is
    // index 15, and the body starts at 18; the "\r" left at the end of each line is trimmed later.
    for (qsizetype i = 0; i + 1 < bytes.size() && headEnd < 0; ++i) {
        if (bytes[i] != '\n')
            continue;
        if (bytes[i + 1] == '\n') {
            headEnd = i;
            bodyStart = i + 2;
        } else if (bytes[i + 1] == '\r' && i + 2 < bytes.size() && bytes[i + 2] == '\n') {
            headEnd = i;
            bodyStart = i + 3;
        }
    }
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.first(headEnd).toByteArray().split('\n');
    // simplified() turns each run of blanks into one space, so doubled spaces or tabs do not
    // produce empty parts.
    const QList<QByteArray> requestLine = lines.first().trimmed().simplified().split(' ');
    if (requestLine.size() < 3)
        return std::nullopt;

    Request request;
    request.method = methodOf(requestLine[0]);
    // path() drops the query and decodes percent signs: "/a%70i?x=1" becomes "/api", the form
    // brokenRule() compares with.
    request.path = QUrl::fromEncoded(requestLine[1]).path();
    // Has to stay the same address as options.trustedProxy in run().
    request.peer = QHostAddress::LocalHost;
    qlonglong length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or with nothing before it, are no headers and are dropped.
        if (colon <= 0)
            continue;
        const QByteArray name = line.first(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        // The first length that is not negative wins. An unreadable one converts to 0 and counts
        // as set, so a later header cannot replace it, whereas after "-5" the next one is still
        // taken.
        if (name.compare("content-length", Qt::CaseInsensitive) == 0 && length < 0)
            length = value.toLongLong();
        if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0)
            chunked = chunked || value.toLower().contains("chunked");
    }
    const QByteArrayView rest = bytes.sliced(bodyStart);
    // Chunked coding goes before a declared length. A length beyond the bytes at hand yields what
    // is there, and with neither header the bytes after the head are ignored.
    if (chunked)
        request.body = dechunk(rest);
    else if (length > 0)
        request.body = rest.first(std::min<qlonglong>(length, rest.size())).toByteArray();
    return request;
}

// What every answer must be, whatever was asked.
QString brokenRule(const Request& request, const Api::Reply& reply) {
    // The rules on failures and stored keys hold for every path; those after the isApi test only
    // for the API.
    const int status = int(reply.status);
    if (status >= 500)
        return QStringLiteral("status %1: a request made the server fail").arg(status);
    if (reply.code == 1500)
        return QStringLiteral("an internal error");
    if (reply.body.contains("pbkdf2-sha256$"))
        return QStringLiteral("a stored key in the answer");
    // The slash matters: "/apix" is not part of the API.
    const bool isApi =
        request.path == QLatin1String("/api") || request.path.startsWith(QLatin1String("/api/"));
    if (!isApi)
        return {};
    if (reply.contentType != "application/json")
        return QStringLiteral("an API answer of type %1").arg(QString::fromLatin1(reply.contentType));
    // With exceptions off, broken JSON gives a discarded value, which the is_object() test below
    // turns into a broken rule.
    const Json envelope = Json::parse(reply.body.constBegin(), reply.body.constEnd(), nullptr, false);
    // contains() has to come before each lookup, because operator[] on a constant object must not
    // be given a missing key.
    if (!envelope.is_object() || !envelope.contains("code") || !envelope["code"].is_number_integer() ||
        !envelope.contains("message") || !envelope["message"].is_string() || !envelope.contains("data"))
        return QStringLiteral("an API answer that is no envelope: %1")
            .arg(QString::fromUtf8(reply.body.left(200)));
    // An API reply that carries no code at all breaks this rule too.
    if (!reply.code || envelope["code"].get<int>() != *reply.code)
        return QStringLiteral("the envelope's code is not the one logged");
    return {};
}

// The logger's lines would drown the fuzzer's; failures show as broken rules instead.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Qt aborts after a fatal message, so its text must still get out or the abort would show no
    // reason.
    if (type == QtFatalMsg)
        qt_message_output(type, {}, message);
}

} // namespace

// Holds what outlasts a single run.
struct Harness::Impl {
    // The folder is deleted with the harness, not between runs, so a file written during one run
    // is still there for the next.
    QTemporaryDir dataDir;
    SecretHasher hasher{kCheapIterations};
    QtMessageHandler previousHandler = nullptr;
};

Harness::Harness() : d(std::make_unique<Impl>()) {
    d->previousHandler = qInstallMessageHandler(quiet);
}

Harness::~Harness() {
    // Harnesses alive together must be destroyed newest first. If the older went first, the newer
    // would then put back quiet(), which it had found installed, and leave it there.
    qInstallMessageHandler(d->previousHandler);
}

QString Harness::run(QByteArrayView bytes) {
    // The server's connection guard sees the bytes first; what it refuses goes no further.
    RequestGuard guard;
    if (guard.feed(bytes) != RequestGuard::Verdict::Pass)
        return {};
    const std::optional<Request> request = parse(bytes);
    if (!request)
        return {};

    // A new store for each input keeps results apart: an input that fails in a long fuzzing run
    // does not depend on records left by earlier ones.
    Store store;
    QString error;
    // A store that will not open is reported as a failure, since passing over it would make each
    // input look fine.
    if (!store.open(QStringLiteral(":memory:"), &error))
        return QStringLiteral("no store: ") + error;
    const Catalog shop = catalog::defaults();
    store.setProducts(shop.products);
    // Expiry times below are offsets from the real clock, so the seeded codes are still valid when
    // the request is handled.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const Account device = store.createAccount(
        QStringLiteral("APPLE_UID"), QStringLiteral("fuzz-device"),
        Crypto::hashSecret(QStringLiteral("fuzz-device"), kCheapIterations), std::nullopt, now);
    store.startSession(device.id, QStringLiteral("fuzz-device"), sha256("fuzz-token"), 2, now);
    // The secret is derived from the MD5 hex text of "pw", not from "pw" itself.
    const Account member =
        store.createAccount(QStringLiteral("email"), QStringLiteral("member@example.org"),
                            Crypto::hashSecret(md5("pw"), kCheapIterations), now + 86400, now);
    store.startSession(member.id, QStringLiteral("fuzz-mac"), sha256("fuzz-member-token"), 2, now);
    // One address has an account and the other has none, so inputs can use a waiting code in both
    // situations.
    for (const char* address : {"member@example.org", "new@example.org"})
        store.putCode(QString::fromLatin1(address), QStringLiteral("123456"), now + 600);

    BackendOptions options;
    options.dataDir = d->dataDir.path();
    options.fixedCode = QStringLiteral("123456");
    options.demoPayments = true;
    options.trustedProxy = QHostAddress::LocalHost;
    // A constant key, so that replaying an input does not bring in a new random one.
    options.configKey = QByteArray(32, 'k');
    Api api(store, d->hasher, options, {}, shop.methods);
    api.setPublicBase(QStringLiteral("http://127.0.0.1:1"));
    // Blocks in an event loop until the coroutine has finished, so the store, the options and the
    // request on this stack outlive the handler's work.
    const Api::Reply reply = QCoro::waitFor(api.handle(*request));
    return brokenRule(*request, reply);
}

} // namespace backendfuzz
