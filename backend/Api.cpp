/*
 * Serves a client app's JSON endpoints and a set of browser pages from one route table. A request
 * enters through install(), is copied, matched by route() and run by handle(), and answer() writes
 * the Reply once it is ready. Handlers and helpers refuse by throwing ApiError, which handle()
 * turns into a JSON envelope. Handlers that may need the password hasher are coroutines: other
 * requests can change the store while they wait, so they look accounts up again before creating or
 * rebinding one. The rate limiters are shared across requests and are asked first, then recorded
 * to separately.
 */
#include "Api.h"

#include "Crypto.h"
#include "Limits.h"
#include "Pages.h"
#include "SecretHasher.h"
#include "Store.h"
#include "Wire.h"
#include "utils/ConfigText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtDebug>
#include <utility>

using Json = nlohmann::ordered_json;
using StatusCode = QHttpServerResponse::StatusCode;
using wire::kAccountGone, wire::kBadCode, wire::kBadRequest, wire::kConflict, wire::kDeviceLimit,
    wire::kInternal, wire::kNotFound, wire::kOk, wire::kTooMany, wire::kUnauthorized, wire::kUnavailable,
    wire::kWrongPassword;

namespace {

// A payment page is reached only by its order's secret: 128 random bits, as hex.
constexpr int kPayTokenBytes = 16;

// sendCode() adds these 600 seconds to the current time for the expiry and prints 600 / 60 = 10
// minutes in the message. The division drops any remainder, so keep this a whole number of
// minutes.
constexpr qint64 kCodeLifetimeSeconds = 10 * 60;
// Applies to random codes; a configured fixedCode is used as it is, whatever its length.
constexpr int kCodeDigits = 6;
// Limits the device identifier in login(). E-mail addresses have their own limit in email().
constexpr int kMaxAccountLength = 128;

// A refusal on its way to handle(). The HTTP status stays 200 unless set, so the reason for a
// refusal is normally found in the envelope's code, not in the status line.
struct ApiError {
    int code;
    QString message;
    StatusCode status = StatusCode::Ok;
};

qint64 nowSecs() {
    return QDateTime::currentSecsSinceEpoch();
}

// Always UTC with a trailing Z, whatever the server's time zone: 0 gives 1970-01-01T00:00:00Z.
std::string iso(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODate).toStdString();
}

// Keeps "no date" apart from a date: an empty value becomes JSON null, not the start of 1970.
Json isoOrNull(std::optional<qint64> secs) {
    return secs ? Json(iso(*secs)) : Json(nullptr);
}

std::string s(const QString& text) {
    return text.toStdString();
}

// The code goes out twice: inside the envelope for the client, and in the Reply for the log line
// that handle() writes.
Api::Reply apiReply(int code, const QString& message, Json data = nullptr,
                    StatusCode status = StatusCode::Ok) {
    return {status, QByteArrayLiteral("application/json"), wire::envelope(code, message, std::move(data)),
            code};
}

Api::Reply ok(Json data = nullptr) {
    return apiReply(kOk, QStringLiteral("success"), std::move(data));
}

// Pages carry no envelope, so there is no application code to log and the last member stays empty.
Api::Reply html(QByteArray body, StatusCode status = StatusCode::Ok) {
    return {status, QByteArrayLiteral("text/html; charset=utf-8"), std::move(body), std::nullopt};
}

Api::Reply plain(const QString& body) {
    return {StatusCode::Ok, QByteArrayLiteral("text/plain; charset=utf-8"), body.toUtf8(), std::nullopt};
}

// Returns the error instead of throwing it, so that call sites read "throw bad(...)" and both
// reader and compiler see that the path ends there.
ApiError bad(const QString& message) {
    return {kBadRequest, message};
}

// How long until a limit lets the next attempt through, in words.
QString within(qint64 seconds) {
    // Short waits stay in seconds, where rounding to minutes would be too coarse: 119 gives "119
    // seconds", and anything below 1 is raised to "1 seconds".
    if (seconds < 120)
        return QStringLiteral("%1 seconds").arg(std::max<qint64>(seconds, 1));
    // Rounds up, so that waiting the stated time is enough: 150 s gives (150 + 59) / 60 = 3
    // minutes, not 2.
    if (seconds < 2 * limits::kHour)
        return QStringLiteral("%1 minutes").arg((seconds + 59) / 60);
    // Rounds up to whole hours for the same reason as the minutes.
    return QStringLiteral("%1 hours").arg((seconds + limits::kHour - 1) / limits::kHour);
}

// Refuses with 1429 while `limit` holds `key` back; `message` takes the time left as %1.
void holdBack(const RateLimit& limit, const QString& key, qint64 now, const QString& message) {
    // Only asks the limiter and does not count the attempt. Each caller decides when to call
    // record(), which lets it check several limits before charging any of them.
    if (const qint64 wait = limit.wait(key, now); wait > 0)
        throw ApiError{kTooMany, message.arg(within(wait))};
}

// Header names compare without regard to case, and the first match wins. A missing header and a
// blank one both come back empty, so callers need a single isEmpty() test.
QString header(const Request& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value).trimmed();
    }
    return {};
}

// The body as a JSON object. Its text is walked first, without building anything, so that the
// parser (which files each member by comparing it with those before it) and everything after it
// (copies and dumps recurse) only ever see a small, shallow document.
Json parseBody(const Request& request) {
    const QByteArray& raw = request.body;
    // An empty body gets its own message here; otherwise it would be reported as invalid JSON.
    if (raw.trimmed().isEmpty())
        throw bad(QStringLiteral("the request needs a JSON object body"));
    const configtext::Bounds bounds{limits::kMaxJsonDepth, limits::kMaxJsonMembers};
    switch (configtext::check(QString::fromUtf8(raw), bounds)) {
    case configtext::Fault::None:
        break;
    case configtext::Fault::TooDeep:
        throw bad(QStringLiteral("the request body nests deeper than %1 levels").arg(limits::kMaxJsonDepth));
    case configtext::Fault::TooWide:
        throw bad(QStringLiteral("the request body has an object of more than %1 members")
                      .arg(limits::kMaxJsonMembers));
    case configtext::Fault::NotJson:
        throw bad(QStringLiteral("the request body is not valid JSON"));
    }
    // The last argument turns parser exceptions off: a failure comes back as a discarded value. A
    // thrown one would reach the general catch in handle() and be answered as an internal error
    // instead of a bad request.
    Json body = Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    if (body.is_discarded())
        throw bad(QStringLiteral("the request body is not valid JSON"));
    // A list or a bare number is valid JSON too, but the field readers below look members up by
    // name.
    if (!body.is_object())
        throw bad(QStringLiteral("the request body must be a JSON object"));
    return body;
}

// Reads a required string. Absent and null count as the same, other types are refused rather than
// converted (5 is not "5"), and trimming comes before the emptiness test, so a value of blanks is
// refused as well.
QString text(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        throw bad(QStringLiteral("missing field \"%1\"").arg(QLatin1String(key)));
    if (!it->is_string())
        throw bad(QStringLiteral("field \"%1\" must be a string").arg(QLatin1String(key)));
    const QString value = QString::fromStdString(it->get<std::string>()).trimmed();
    if (value.isEmpty())
        throw bad(QStringLiteral("field \"%1\" must not be empty").arg(QLatin1String(key)));
    return value;
}

// Callers use this for its type check and drop the result: an absent "platform" passes, a number
// in its place is refused. Unlike text(), it neither trims nor refuses an empty string.
std::optional<QString> optionalText(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw bad(QStringLiteral("field \"%1\" must be a string").arg(QLatin1String(key)));
    return QString::fromStdString(it->get<std::string>());
}

// The fallback stands in only for an absent or null member. A value of the wrong type, such as 1
// or "true", is refused even when there is a fallback.
bool flag(const Json& body, const char* key, std::optional<bool> fallback = std::nullopt) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        if (fallback)
            return *fallback;
        throw bad(QStringLiteral("missing field \"%1\"").arg(QLatin1String(key)));
    }
    if (!it->is_boolean())
        throw bad(QStringLiteral("field \"%1\" must be true or false").arg(QLatin1String(key)));
    return it->get<bool>();
}

// Lowercases the address, so that spellings differing only in case lead to one account, one
// verification code and one set of rate-limit counts.
QString email(const Json& body, const char* key) {
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    const QString value = text(body, key).toLower();
    // The pattern admits neither a slash nor a space. Other code leans on that: sendCode() makes a
    // file name of the address, and login() joins it to a source with a space between. Keep both
    // out if the pattern is widened.
    if (value.size() > 254 || !pattern.match(value).hasMatch())
        throw bad(QStringLiteral("\"%1\" is not a valid e-mail address").arg(QLatin1String(key)));
    return value;
}

// The client sends the MD5 hex digest of the password, never the password.
QString passwordDigest(const Json& body) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    // Lowercased because the digest is later compared or hashed as text: the same digest in
    // capitals would otherwise count as a different password.
    const QString value = text(body, "account_key").toLower();
    if (!pattern.match(value).hasMatch())
        throw bad(QStringLiteral("\"account_key\" must be the MD5 digest of the password (32 hex digits)"));
    return value;
}

// The comparison is case-sensitive: "Email" is refused.
void requireEmailType(const Json& body) {
    if (text(body, "account_type") != QLatin1String("email"))
        throw bad(QStringLiteral("\"account_type\" must be \"email\""));
}

// valueToKey() returns null for a value that has no enumerator of its own, which then shows as
// "?". Get becomes "GET".
QString methodName(QHttpServerRequest::Method method) {
    const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(static_cast<int>(method));
    return key ? QString::fromLatin1(key).toUpper() : QStringLiteral("?");
}

// Text that is not a number, a number too large for 64 bits, zero and negatives all give an empty
// result, which orderById() answers like an unknown order.
std::optional<qint64> parseId(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

} // namespace

// Copies what the handlers need out of Qt's request. That object is only lent to the missing
// handler for the length of the call, while a slow handler goes on after the call has returned.
// The path comes without the query string, so queries play no part in routing.
Request Request::from(const QHttpServerRequest& request) {
    Request r;
    r.method = request.method();
    r.path = request.url().path();
    r.headers = request.headers();
    r.body = request.body();
    r.peer = request.remoteAddress();
    return r;
}

// The limiter for the gap between codes reads m_options, not the parameter, which has been moved
// from by then. Members are initialised in the order the class declares them, so m_options has to
// be declared before that limiter. The gap is a limit of one code per codeIntervalSeconds.
Api::Api(Store& store, SecretHasher& hasher, BackendOptions options, UpstreamMap upstreams,
         std::vector<PayMethod> payMethods)
    : m_store(store), m_hasher(hasher), m_options(std::move(options)), m_upstreams(std::move(upstreams)),
      m_payMethods(std::move(payMethods)),
      m_newDevicesBySource({limits::kNewDevicesPerSourceHourly, limits::kNewDevicesPerSourceDaily}),
      m_codeGapByAddress({{1, m_options.codeIntervalSeconds}}),
      m_codesByAddress({limits::kCodesPerAddressHourly, limits::kCodesPerAddressDaily}),
      m_codesBySource({limits::kCodesPerSourceHourly, limits::kCodesPerSourceDaily}),
      m_wrongCodesByAddress({limits::kWrongCodesPerAddress}),
      m_wrongCodesBySource({limits::kWrongCodesPerSource}),
      m_wrongPasswordsByAddressAndSource({limits::kWrongPasswordsPerAddressAndSource}),
      m_wrongPasswordsBySource({limits::kWrongPasswordsPerSource}) {
    addRoutes();
}

// The first matching entry wins, so order matters where two patterns of the same method overlap.
// The lambdas hold `this`, so the object must stay where it is for as long as requests can arrive.
void Api::addRoutes() {
    // Registered as slow because it may wait for the hasher. A handler that contains co_await must
    // go through slowApi(); api() takes handlers that return their Reply at once.
    slowApi("/api/v1/login", Method::Post, [this](const auto& r, const auto&) { return login(r); });
    api("/api/v1/auth/user", Method::Get, [this](const auto& r, const auto&) { return profile(r); });
    api("/api/v1/auth/user", Method::Delete, [this](const auto& r, const auto&) { return deleteAccount(r); });
    api("/api/v1/device_code", Method::Post, [this](const auto& r, const auto&) { return sendCode(r); });
    slowApi("/api/v1/register", Method::Post,
            [this](const auto& r, const auto&) { return registerAccount(r); });
    slowApi("/api/v1/forget", Method::Post, [this](const auto& r, const auto&) { return resetPassword(r); });
    slowApi("/api/v1/auth/user/bind", Method::Post, [this](const auto& r, const auto&) { return bind(r); });
    // The client appends its device identifier; an empty one leaves a bare trailing slash.
    api("/api/v1/auth/logout/<arg>", Method::Post, [this](const auto& r, const auto&) { return logout(r); });
    api("/api/v1/auth/logout/", Method::Post, [this](const auto& r, const auto&) { return logout(r); });
    api("/api/v1/auth/get_configs", Method::Post, [this](const auto& r, const auto&) { return configs(r); });
    api("/api/v2/config", Method::Get, [this](const auto&, const auto&) { return clientConfig(); });

    api("/api/v2/products", Method::Get, [this](const auto&, const auto&) { return products(); });
    api("/api/v1/order/pay/methods/RU", Method::Post,
        [this](const auto&, const auto&) { return payMethods(); });
    // This path and the next share one handler; the channel name is the only difference, and it is
    // handed to the store with the order.
    api("/api/v1/auth/order/create", Method::Post,
        [this](const auto& r, const auto&) { return createOrder(r, QStringLiteral("standard")); });
    api("/api/v1/auth/order/passion/create", Method::Post,
        [this](const auto& r, const auto&) { return createOrder(r, QStringLiteral("passion")); });
    // Shares its prefix with the create paths above, and the method keeps them apart. A GET of
    // .../order/create does land here, with "create" as the id, which parseId() rejects.
    api("/api/v1/auth/order/<arg>", Method::Get,
        [this](const auto& r, const auto& id) { return orderById(r, id); });

    // One address, two methods: GET shows the order, POST pays it.
    page("/pay/<arg>", Method::Get, [this](const auto&, const auto& token) { return paymentPage(token); });
    page("/pay/<arg>", Method::Post, [this](const auto&, const auto& token) { return pay(token); });
    page("/host_bl.txt", Method::Get, [this](const auto&, const auto&) { return hostFile(); });
    page("/cdn-cgi/trace", Method::Get, [this](const auto& r, const auto&) { return trace(r); });
    // With neither a type nor a body, answer() sends this without a Content-Type header.
    page("/generate_204", Method::Get, [](const auto&, const auto&) {
        return Reply{StatusCode::NoContent, {}, {}, std::nullopt};
    });

    // A plain function pointer is enough: the lambdas in the table capture nothing, so they
    // convert to one.
    struct Static {
        const char* path;
        QByteArray (*render)();
    };
    // Several paths may share a page. The second argument of legal() is true for the CN and /zh/
    // paths and false for the others.
    static const Static pages[] = {
        {"/", Pages::home},
        {"/index.html", Pages::home},
        {"/download.html", Pages::download},
        {"/dist/index.html", Pages::support},
        {"/TermsofServiceEN.html", [] { return Pages::legal(Pages::Legal::Terms, false); }},
        {"/TermsofServiceCN.html", [] { return Pages::legal(Pages::Legal::Terms, true); }},
        {"/PrivacyPolicyEN.html", [] { return Pages::legal(Pages::Legal::Privacy, false); }},
        {"/PrivacyPolicyCN.html", [] { return Pages::legal(Pages::Legal::Privacy, true); }},
        {"/AutoRenewServiceEN.html", [] { return Pages::legal(Pages::Legal::AutoRenew, false); }},
        {"/AutoRenewServiceCN.html", [] { return Pages::legal(Pages::Legal::AutoRenew, true); }},
        {"/terms.html", [] { return Pages::legal(Pages::Legal::Terms, false); }},
        {"/privacy.html", [] { return Pages::legal(Pages::Legal::Privacy, false); }},
        {"/zh/terms.html", [] { return Pages::legal(Pages::Legal::Terms, true); }},
        {"/zh/privacy.html", [] { return Pages::legal(Pages::Legal::Privacy, true); }},
    };
    for (const Static& p : pages) {
        // Copies the pointer into a local that the lambda can capture by value. The page is
        // rendered at each request, not once at start-up.
        auto render = p.render;
        page(p.path, Method::Get, [render](const auto&, const auto&) { return html(render()); });
    }
}

// Recognises an argument only at the very end of the path. "/pay/<arg>" loses its last five
// characters and is stored as the prefix "/pay/" with withArg set; a marker anywhere else would be
// matched literally.
void Api::api(const char* path, Method method, Handler handler) {
    QString pattern = QString::fromLatin1(path);
    const bool withArg = pattern.endsWith(QLatin1String("<arg>"));
    if (withArg)
        pattern.chop(5);
    m_routes.push_back({method, pattern, withArg, true, std::move(handler), {}});
}

// Stores the path as given with withArg false, so a slow route cannot take a path argument. The
// plain handler is left empty, and handle() tells the two kinds apart by which one is set.
void Api::slowApi(const char* path, Method method, SlowHandler handler) {
    m_routes.push_back({method, QString::fromLatin1(path), false, true, {}, std::move(handler)});
}

// Registers like api(), then clears the flag on the entry just added. That flag makes handle()
// report an unexpected failure as plain text instead of an envelope.
void Api::page(const char* path, Method method, Handler handler) {
    api(path, method, std::move(handler));
    m_routes.back().isApi = false;
}

// As Qt's router matches: the method, then the path, an argument being one non-empty segment.
const Api::Route* Api::route(const Request& request, QString* arg) const {
    // The result points into m_routes and is used by handle() afterwards, so the table must not
    // change once requests are being served.
    for (const Route& r : m_routes) {
        if (r.method != request.method)
            continue;
        // Fixed paths must match to the last character: one with an extra trailing slash is a
        // different path.
        if (!r.withArg) {
            if (request.path == r.path)
                return &r;
            continue;
        }
        if (!request.path.startsWith(r.path))
            continue;
        const QString rest = request.path.mid(r.path.size());
        // With the prefix "/pay/", the path "/pay/ab12" gives the argument "ab12". "/pay/" leaves
        // nothing and "/pay/a/b" leaves a slash, so neither matches and the search goes on. `arg`
        // is written only on a match.
        if (!rest.isEmpty() && !rest.contains(u'/')) {
            *arg = rest;
            return &r;
        }
    }
    return nullptr;
}

void Api::install(QHttpServer& server) {
    // The table is not registered with Qt's own router. Requests that the server has no route for
    // arrive here, and route() decides. The lambda keeps `this`, so this object must outlive the
    // server's use of it.
    server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        answer(Request::from(request), std::move(responder)); // runs on by itself while it waits
    });
}

// Both parameters are taken by value, so that the coroutine's frame owns them while it is
// suspended.
QCoro::Task<> Api::answer(Request request, QHttpServerResponder responder) {
    // Taken before the wait. A QPointer turns null when the socket is destroyed, which makes the
    // test after the wait possible.
    const QPointer<QTcpSocket> socket = responder.socket();
    const Reply reply = co_await handle(std::move(request));
    // The client may have gone while its password was being hashed.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        co_return;
    if (reply.contentType.isEmpty() && reply.body.isEmpty()) {
        QHttpServerResponse empty(reply.status);
        empty.clearHeader("Content-Type"); // an empty answer has no type to declare
        empty.write(std::move(responder));
        co_return;
    }
    QHttpServerResponse(reply.contentType, reply.body, reply.status).write(std::move(responder));
}

// Owns the request for the whole run. Handlers receive it by reference and may suspend, so it has
// to live in this frame until they finish.
QCoro::Task<Api::Reply> Api::handle(Request request) {
    QString arg;
    const Route* matched = route(request, &arg);
    // An unmatched path has no route to say what it is, so its prefix decides: "/api/x" gets a
    // JSON answer, "/apix" gets the HTML page.
    const bool isApi =
        matched ? matched->isApi
                : request.path == QLatin1String("/api") || request.path.startsWith(QLatin1String("/api/"));
    Reply reply;
    try {
        // The connection guard stops longer bodies on the way in; this holds for any caller.
        if (request.body.size() > limits::kMaxBodyBytes)
            throw ApiError{
                // The envelope says bad request, while the HTTP status says 413.
                kBadRequest,
                QStringLiteral("the request body is larger than %1 KiB").arg(limits::kMaxBodyBytes / 1024),
                StatusCode::PayloadTooLarge};
        if (!matched && isApi) {
            reply = apiReply(
                kNotFound,
                QStringLiteral("unknown endpoint: %1 %2").arg(methodName(request.method), request.path),
                nullptr, StatusCode::NotFound);
        } else if (!matched) {
            reply = html(Pages::notFound(request.path), StatusCode::NotFound);
        } else if (matched->slowHandler) {
            // A coroutine's exception surfaces at the co_await, inside this try block, so slow
            // handlers can refuse by throwing just as the plain ones do.
            reply = co_await matched->slowHandler(request, arg);
        } else {
            reply = matched->handler(request, arg);
        }
    } catch (const ApiError& e) {
        reply = apiReply(e.code, e.message, nullptr, e.status);
    } catch (const std::exception& e) {
        // The details go to the log only; the client gets a fixed text.
        qWarning().noquote() << "internal error:" << e.what();
        reply = isApi ? apiReply(kInternal, QStringLiteral("internal server error"), nullptr,
                                 StatusCode::InternalServerError)
                      : Reply{StatusCode::InternalServerError, QByteArrayLiteral("text/plain; charset=utf-8"),
                              QByteArrayLiteral("internal server error\n"), std::nullopt};
    }
    // Reached after refusals and failures caught above as well as after successes. For pages the
    // code is empty.
    wire::logRequest(methodName(request.method), request.path, int(reply.status), reply.code);
    co_return reply;
}

// ---- authentication ------------------------------------------------------------------

Api::Caller Api::authenticate(const Request& request) {
    // The client sends the bare token, without a scheme word.
    const QString token = header(request, "Authorization");
    // An empty header is refused before any lookup, so it is never hashed and searched for as if
    // it were a token.
    if (token.isEmpty())
        throw ApiError{kUnauthorized, QStringLiteral("unauthorized: sign in first")};
    // Sessions are found by the token's SHA-256, the form in which login() hands it to the store.
    // login(), logout() and this function must go on deriving it in the same way, or existing
    // sessions will not be found.
    const QString hash = Crypto::sha256Hex(token.toUtf8());
    const auto session = m_store.session(hash);
    if (!session)
        throw ApiError{kUnauthorized, QStringLiteral("unauthorized: unknown token")};
    // An ended session is still found, with the reason it ended, so the client can be told why.
    // Eviction by the device limit has a code of its own; the other two share the unauthorized
    // code and differ in the message.
    switch (session->state) {
    case SessionState::Active:
        break;
    case SessionState::Evicted:
        throw ApiError{kDeviceLimit,
                       QStringLiteral("signed out: this account is signed in on more devices than "
                                      "its plan allows")};
    case SessionState::Replaced:
        throw ApiError{kUnauthorized,
                       QStringLiteral("unauthorized: this device signed in again with a newer session")};
    case SessionState::LoggedOut:
        throw ApiError{kUnauthorized, QStringLiteral("unauthorized: this session has been signed out")};
    }
    // Only an active session gets this far, so an ended one is never marked as used.
    m_store.touchSession(hash, nowSecs());
    // The token itself is passed on too, because bind() repeats it in its answer.
    return {hash, token, session->accountId};
}

// A session may lead to an account that no longer exists, which has a different code from a bad
// token. The result is a copy: later changes in the store do not show in it, which is why bind()
// reads the account again after hashing.
Account Api::callerAccount(const Caller& caller) {
    auto account = m_store.accountById(caller.accountId);
    if (!account)
        throw ApiError{kAccountGone, QStringLiteral("no rows in result set: this account no longer exists")};
    return *account;
}

void Api::requireCode(const QString& address, const QString& code, const QString& source) {
    const qint64 now = nowSecs();
    // Guessing is capped per address across all its codes, so that asking for new codes does not
    // buy new guesses; and per source across addresses.
    holdBack(m_wrongCodesByAddress, address, now,
             QStringLiteral("too many wrong codes for this address; try again in %1"));
    holdBack(m_wrongCodesBySource, source, now,
             QStringLiteral("too many wrong codes from your network; try again in %1"));
    // Only a wrong code is charged to the two limiters. When there is no valid code to compare
    // with, the request is refused but nothing is counted.
    switch (m_store.useCode(address, code, now)) {
    case CodeCheck::Accepted:
        return;
    case CodeCheck::Wrong:
        m_wrongCodesByAddress.record(address, now);
        m_wrongCodesBySource.record(source, now);
        throw ApiError{kBadCode, QStringLiteral("the verification code is wrong")};
    case CodeCheck::Missing:
        throw ApiError{
            kBadCode,
            QStringLiteral("no valid verification code for this e-mail address; request a new one")};
    }
}

// Called before work is handed to the hasher, so that a busy server refuses at once instead of
// letting requests pile up.
void Api::requireHasher() const {
    if (m_hasher.busy())
        throw ApiError{kTooMany, QStringLiteral("the server is busy; try again in a moment")};
}

QHostAddress Api::client(const Request& request) const {
    // A server listening on both protocols may see an IPv4 client as an IPv4-mapped IPv6 address.
    // Reducing that to plain IPv4 keeps the client under one rate-limit key and lets the proxy
    // comparison below work.
    const auto plain = [](QHostAddress address) {
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        return mapped ? QHostAddress(v4) : address;
    };
    const QHostAddress peer = plain(request.peer);
    // The forwarded header counts only when the connection comes from the configured proxy. From
    // anyone else it is the client's own claim, and believing it would let a client choose its own
    // source for the limits.
    if (m_options.trustedProxy.isNull() ||
        !peer.isEqual(m_options.trustedProxy, QHostAddress::TolerantConversion))
        return peer;
    // The proxy appends the address it was reached from; anything before it the client wrote.
    QString forwarded;
    // No break here: with several such headers the last one is kept, and below the last entry of
    // its list. "a, b" gives "b".
    for (const auto& [key, value] : request.headers) {
        if (key.compare("X-Forwarded-For", Qt::CaseInsensitive) == 0)
            forwarded = QString::fromLatin1(value);
    }
    QHostAddress address;
    // If the header is missing or unreadable, the proxy's own address is used, so such requests
    // share a single source.
    if (!address.setAddress(forwarded.section(u',', -1).trimmed()))
        return peer;
    return plain(address);
}

// Gives the key for the per-source limits: the whole address for IPv4, the network for IPv6.
// trace() uses client() instead, because it reports the exact address.
QString Api::source(const Request& request) const {
    const QHostAddress address = client(request);
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return address.toString();
    // One IPv6 subscriber has a whole /64 to pick addresses from.
    Q_IPV6ADDR bytes = address.toIPv6Address();
    // Clears the last 8 of the 16 bytes, so that every address in the same /64 yields the same
    // text.
    std::fill(std::begin(bytes.c) + 8, std::end(bytes.c), quint8(0));
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

// ---- records ------------------------------------------------------------------------

Json Api::loginRecord(const Account& a, const QString& token, bool isNew) const {
    const qint64 now = nowSecs();
    // The ordered JSON type writes members in the order they are assigned, so moving these lines
    // changes the output.
    Json j;
    j["id"] = s(QString::number(a.id));
    j["username"] = s(a.username);
    j["account"] = s(a.account);
    // The conditional covers the whole test: 1 needs an expiry date that lies strictly in the
    // future. An account without one, or one expiring this very second, gets 0.
    j["is_vip"] = a.expirationAt && *a.expirationAt > now ? 1 : 0;
    j["expiration_at"] = isoOrNull(a.expirationAt);
    j["status"] = a.status;
    j["create_at"] = iso(a.createdAt);
    // The plain token, which the client must keep: login() gives the store only its hash, so it
    // cannot be read back later.
    j["token"] = s(token);
    j["is_new"] = isNew;
    // This is the configured limit, not the number of devices signed in.
    j["device_count"] = m_options.deviceLimit;
    j["is_only_phone"] = 0;
    j["uuid"] = s(a.uuid);
    return j;
}

// Overlaps with loginRecord() but is not interchangeable with it: the account's status is called
// "state" here, and there is no token.
Json Api::profileRecord(const Account& a) const {
    const qint64 now = nowSecs();
    Json j;
    j["id"] = s(QString::number(a.id));
    j["username"] = s(a.username);
    j["is_vip"] = a.expirationAt && *a.expirationAt > now ? 1 : 0;
    j["expiration_at"] = isoOrNull(a.expirationAt);
    j["login_at"] = iso(a.loginAt);
    j["state"] = a.status;
    j["create_at"] = iso(a.createdAt);
    j["update_at"] = iso(a.updatedAt);
    // Pads the id with zeros to six digits: 42 becomes "OV000042". A longer id is not cut.
    j["show_id"] = s(QStringLiteral("OV%1").arg(a.id, 6, 10, QChar(u'0')));
    j["is_ignore_check"] = 0;
    j["is_kol"] = 0;
    j["net_speed"] = 0;
    j["source"] = s(a.source);
    j["is_only_phone"] = 0;
    j["uuid"] = s(a.uuid);
    return j;
}

// Three fields follow from the one `paid` flag: an unpaid order shows UNPAID, WAITING and a
// received amount of 0; a paid one shows PAID, SUCCESS and the full amount.
Json Api::orderRecord(const Order& o) const {
    Json j;
    j["id"] = s(QString::number(o.id));
    j["product_id"] = s(o.productId);
    j["product_name"] = s(o.productName);
    j["status"] = o.paid ? "PAID" : "UNPAID";
    j["payment_method"] = s(o.payType);
    j["total_amount"] = o.amount;
    j["pay_status"] = o.paid ? "SUCCESS" : "WAITING";
    j["really_amount"] = o.paid ? o.amount : 0;
    j["created_at"] = iso(o.createdAt);
    return j;
}

// ---- account endpoints -----------------------------------------------------------------

QCoro::Task<Api::Reply> Api::login(const Request& request) {
    // The two branches below differ in how they find and check the account. Each either throws or
    // leaves `account` filled, and the session is then started in one place for both.
    const Json body = parseBody(request);
    const QString type = text(body, "account_type");
    optionalText(body, "platform");
    QString deviceId = header(request, "X-Device-Id");
    bool isNew = false;
    std::optional<Account> account;

    if (type == QLatin1String("APPLE_UID")) {
        const QString device = text(body, "account");
        if (device.size() > kMaxAccountLength)
            throw bad(
                QStringLiteral("\"account\" is too long (at most %1 characters)").arg(kMaxAccountLength));
        // The device identifier is the device account's key as well: the client sends nothing else.
        if (text(body, "account_key") != device)
            throw ApiError{kWrongPassword,
                           QStringLiteral("\"account_key\" must equal \"account\" for a device login")};
        account = m_store.accountByName(type, device);
        if (!account) {
            // A new account (with the trial, if there is one): counted against its source before
            // the slow hash, so that requests arriving meanwhile see the count.
            requireHasher();
            const QString from = source(request);
            holdBack(m_newDevicesBySource, from, nowSecs(),
                     QStringLiteral("too many new accounts from your network; try again in %1"));
            m_newDevicesBySource.record(from, nowSecs());
            // From here other requests run until the hash is ready, so what was read from the
            // store before this line may be out of date.
            const QString key = co_await m_hasher.hash(device);
            // The same device may have signed in again while this one was hashing.
            account = m_store.accountByName(type, device);
            // If a parallel request created the account first, that one is used and isNew stays
            // false, so only one of the two answers reports a new account.
            if (!account) {
                const qint64 now = nowSecs();
                std::optional<qint64> trial;
                // With 0 or fewer trial minutes the expiry stays empty. Otherwise 90 minutes gives
                // now + 5400 s; widening first keeps the product out of int range trouble.
                if (m_options.trialMinutes > 0)
                    trial = now + qint64(m_options.trialMinutes) * 60;
                account = m_store.createAccount(type, device, key, trial, now);
                isNew = true;
            }
        }
        // The header takes precedence. Without it, a device login falls back to the identifier it
        // signed in with, while an e-mail login goes on with an empty one.
        if (deviceId.isEmpty())
            deviceId = device;
    } else if (type == QLatin1String("email")) {
        const QString address = email(body, "account");
        const QString digest = passwordDigest(body);
        const QString from = source(request);
        // Wrong passwords pause this address from this source only: the owner elsewhere gets in.
        const QString addressFrom = address + u' ' + from;
        holdBack(m_wrongPasswordsBySource, from, nowSecs(),
                 QStringLiteral("too many wrong passwords from your network; try again in %1"));
        holdBack(m_wrongPasswordsByAddressAndSource, addressFrom, nowSecs(),
                 QStringLiteral("too many wrong passwords; try again in %1"));
        account = m_store.accountByName(type, address);
        if (!account) {
            // Charged to the source alone: there is no account here whose password could be wrong.
            // Going through many addresses from one network still uses up that network's limit.
            m_wrongPasswordsBySource.record(from, nowSecs());
            throw ApiError{kNotFound, QStringLiteral("no account is registered with this e-mail address")};
        }
        const bool hashed = Crypto::isHashedSecret(account->keyDigest);
        // A key stored unhashed is compared directly, so this case needs no hasher for the check
        // itself. For a hashed key the value stays false until verify() has answered.
        bool right = !hashed && account->keyDigest == digest;
        if (hashed) {
            requireHasher();
            right = co_await m_hasher.verify(account->keyDigest, digest);
        }
        if (!right) {
            // A wrong password counts twice: for the network as a whole and for this address from
            // this network.
            m_wrongPasswordsBySource.record(from, nowSecs());
            m_wrongPasswordsByAddressAndSource.record(addressFrom, nowSecs());
            throw ApiError{kWrongPassword, QStringLiteral("wrong password")};
        }
        // A good password clears only the count for this address from this source. The count for
        // the whole source stays, so signing in to one account does not buy more tries at others.
        m_wrongPasswordsByAddressAndSource.forget(addressFrom);
        // A key kept as it came (an older database) is hashed at its first good sign-in.
        if (!hashed) {
            const QString key = co_await m_hasher.hash(digest);
            m_store.setKeyDigest(account->id, key, nowSecs());
        }
    } else {
        throw bad(QStringLiteral("\"account_type\" must be \"APPLE_UID\" or \"email\""));
    }

    // Read again rather than reused from above, because hashing may have taken a while.
    const qint64 now = nowSecs();
    const QString token = Crypto::randomToken();
    // The store receives the hash of the token and the device limit.
    m_store.startSession(account->id, deviceId, Crypto::sha256Hex(token.toUtf8()), m_options.deviceLimit,
                         now);
    m_store.setLoginTime(account->id, now);
    account->loginAt = now;
    co_return ok(loginRecord(*account, token, isNew));
}

Api::Reply Api::profile(const Request& request) {
    // Works from the inside out: a bad session stops at authenticate(), a vanished account at
    // callerAccount(), and only then is the record built.
    return ok(profileRecord(callerAccount(authenticate(request))));
}

Api::Reply Api::deleteAccount(const Request& request) {
    const Account account = callerAccount(authenticate(request));
    m_store.deleteAccount(account.id);
    // Logs the number only, not the account's name or address.
    qInfo().noquote() << "account" << account.id << "deleted";
    return ok();
}

Api::Reply Api::sendCode(const Request& request) {
    // The address is not looked up among the accounts: registering needs a code for an address
    // that has none yet.
    const QString address = email(parseBody(request), "email");
    const QString from = source(request);
    const qint64 now = nowSecs();
    // All three limits are asked before any is charged, so a refused request uses up none of them.
    holdBack(m_codeGapByAddress, address, now,
             QStringLiteral("a code was sent to this address moments ago; wait %1"));
    holdBack(m_codesByAddress, address, now,
             QStringLiteral("too many codes for this address; try again in %1"));
    holdBack(m_codesBySource, from, now,
             QStringLiteral("too many codes asked for from your network; try again in %1"));
    // Charged before the message is written, so a request that fails at the outbox still counts.
    m_codeGapByAddress.record(address, now);
    m_codesByAddress.record(address, now);
    m_codesBySource.record(from, now);
    const QString code =
        m_options.fixedCode.isEmpty() ? Crypto::randomDigits(kCodeDigits) : m_options.fixedCode;
    // The store is given the moment the code runs out, not its lifetime.
    m_store.putCode(address, code, now + kCodeLifetimeSeconds);

    // No mail server here: the outbox file stands in for the message.
    const QString outbox = QDir(m_options.dataDir).filePath(QStringLiteral("outbox"));
    // The result is not looked at here: if the directory cannot be made, opening the file below
    // fails and reports it.
    QDir().mkpath(outbox);
    // Named after the address; one too long for a file name keeps its start and a digest of the rest.
    QString name = address;
    // A 254-character address becomes 160 + 1 + 16 = 177 characters, or 181 with the extension.
    // The digest is taken over the whole address, so two addresses with the same first 160
    // characters still get different files.
    if (name.size() > 200)
        name = name.left(160) + u'~' + Crypto::sha256Hex(address.toUtf8()).left(16);
    QFile file(QDir(outbox).filePath(name + QStringLiteral(".txt")));
    // Appending keeps earlier messages, so the newest code is on the last line. The exception ends
    // up as an internal error in handle().
    if (!file.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("cannot write the outbox: " + file.errorString().toStdString());
    file.write(QStringLiteral("%1 Your Orvane verification code is %2. It is valid for %3 minutes.\n")
                   .arg(QString::fromStdString(iso(now)), code)
                   .arg(kCodeLifetimeSeconds / 60)
                   .toUtf8());
    // A code in the log is as good as the mailbox to whoever reads the log: for development only.
    if (m_options.logCodes)
        qInfo().noquote() << "mail to" << address << ": verification code" << code;
    else
        qInfo().noquote() << "mail to" << address;
    return ok();
}

QCoro::Task<Api::Reply> Api::registerAccount(const Request& request) {
    const Json body = parseBody(request);
    requireEmailType(body);
    const QString address = email(body, "account");
    const QString digest = passwordDigest(body);
    const QString code = text(body, "code");
    // Asked before the code is checked, so that a request bound to fail does not spend an attempt
    // at it.
    if (m_store.accountByName(QStringLiteral("email"), address))
        throw ApiError{kConflict,
                       QStringLiteral("this e-mail address is already registered; sign in instead")};
    // Comes before requireCode(), so that a busy server refuses before the code has been presented
    // to the store.
    requireHasher();
    requireCode(address, code, source(request));

    const QString key = co_await m_hasher.hash(digest);
    // Bound to a device account while this one was hashing?
    if (m_store.accountByName(QStringLiteral("email"), address))
        throw ApiError{kConflict,
                       QStringLiteral("this e-mail address is already registered; sign in instead")};
    const qint64 now = nowSecs();
    std::optional<qint64> trial;
    if (m_options.trialMinutes > 0)
        trial = now + qint64(m_options.trialMinutes) * 60;
    const Account account = m_store.createAccount(QStringLiteral("email"), address, key, trial, now);
    // No session is started and no token returned: the client signs in through login() afterwards.
    co_return ok(Json{{"id", s(QString::number(account.id))}, {"account", s(account.account)}});
}

QCoro::Task<Api::Reply> Api::resetPassword(const Request& request) {
    const Json body = parseBody(request);
    requireEmailType(body);
    const QString address = email(body, "account");
    const QString digest = passwordDigest(body);
    const QString code = text(body, "code");
    if (!m_store.accountByName(QStringLiteral("email"), address))
        throw ApiError{kNotFound, QStringLiteral("no account is registered with this e-mail address")};
    requireHasher();
    const QString from = source(request);
    requireCode(address, code, from);

    const QString key = co_await m_hasher.hash(digest);
    // Looked up afresh, because the account may have been deleted during the hashing.
    const auto account = m_store.accountByName(QStringLiteral("email"), address);
    if (!account)
        throw ApiError{kNotFound, QStringLiteral("no account is registered with this e-mail address")};
    const qint64 now = nowSecs();
    m_store.setKeyDigest(account->id, key, now);
    // Clears earlier failures from this source, so that they do not hold back the sign-in with the
    // new password. Counts from other sources, and the one for the whole network, stay.
    m_wrongPasswordsByAddressAndSource.forget(address + u' ' + from);
    // Whoever knew the old password must sign in again.
    m_store.endAllSessions(account->id, now);
    co_return ok();
}

QCoro::Task<Api::Reply> Api::bind(const Request& request) {
    const Caller caller = authenticate(request);
    const Account account = callerAccount(caller);
    const Json body = parseBody(request);
    requireEmailType(body);
    const QString address = email(body, "account");
    const QString digest = passwordDigest(body);
    const QString code = text(body, "code");
    optionalText(body, "platform");
    // An account takes an e-mail address once; one that already has the e-mail type is refused.
    if (account.accountType == QLatin1String("email"))
        throw ApiError{kConflict, QStringLiteral("this account is already bound to an e-mail address")};
    if (m_store.accountByName(QStringLiteral("email"), address))
        throw ApiError{kConflict, QStringLiteral("this e-mail address is already registered")};
    requireHasher();
    requireCode(address, code, source(request));

    const QString key = co_await m_hasher.hash(digest);
    // The address may have been registered, or this account bound, while this one was hashing.
    const auto current = m_store.accountById(account.id);
    if (!current)
        throw ApiError{kAccountGone, QStringLiteral("no rows in result set: this account no longer exists")};
    if (current->accountType == QLatin1String("email"))
        throw ApiError{kConflict, QStringLiteral("this account is already bound to an e-mail address")};
    if (m_store.accountByName(QStringLiteral("email"), address))
        throw ApiError{kConflict, QStringLiteral("this e-mail address is already registered")};
    // Keeps the account's id and gives it the address and the new password hash.
    m_store.bindEmail(account.id, address, key, nowSecs());
    // Read once more so that the answer shows the record as the store now holds it, not the copy
    // made before the change.
    auto bound = m_store.accountById(account.id);
    if (!bound)
        throw ApiError{kAccountGone, QStringLiteral("no rows in result set: this account no longer exists")};
    // The session goes on: the client gets back the token it came with, and is_new is false.
    co_return ok(loginRecord(*bound, caller.token, false));
}

Api::Reply Api::logout(const Request& request) {
    const QString token = header(request, "Authorization");
    // authenticate() is not used here because it throws for a session that has already ended. The
    // device identifier in the path is ignored as well; the token alone picks the session.
    if (token.isEmpty())
        throw ApiError{kUnauthorized, QStringLiteral("unauthorized: sign in first")};
    const QString hash = Crypto::sha256Hex(token.toUtf8());
    if (!m_store.session(hash))
        throw ApiError{kUnauthorized, QStringLiteral("unauthorized: unknown token")};
    // A session the server already ended (device limit included) signs out quietly, so a
    // client reacting to 1507 by signing out does not get another 1507.
    m_store.endSession(hash, nowSecs());
    return ok();
}

Api::Reply Api::configs(const Request& request) {
    const Account account = callerAccount(authenticate(request));
    const Json body = parseBody(request);
    // This flag has no fallback and must be sent. is_list_mode below may be left out and is only
    // checked for its type.
    const bool fromCn = flag(body, "is_from_cn");
    optionalText(body, "platform");
    flag(body, "is_list_mode", false);

    // A configured file replaces the built configuration entirely, so the region flag and the
    // upstream map then have no effect.
    Json config = m_options.configFile.isEmpty()
                      ? ConfigTemplate::build(ConfigTemplate::regionsFor(fromCn), m_upstreams)
                      : ConfigTemplate::loadConfig(m_options.configFile);
    // Only a member gets the upstreams' credentials. Everyone else gets the same regions, so the
    // node list still shows what there is to buy, but nothing they could connect through.
    const bool member = account.expirationAt && *account.expirationAt > nowSecs();
    if (!member && config.contains("outbounds")) {
        // The members stay in place with an empty string as their value, so the structure is the
        // same for everyone. Only these three names, directly inside an outbound, are blanked; a
        // secret stored under another name would have to be added to the list.
        for (Json& outbound : config["outbounds"]) {
            for (const char* secret : {"password", "username", "uuid"}) {
                if (outbound.is_object() && outbound.contains(secret))
                    outbound[secret] = "";
            }
        }
    }
    // A fresh 16-byte vector, one AES block, for each answer, so that equal configurations do not
    // encrypt to equal text. The client needs it to decrypt, so it travels beside the data; the
    // key does not.
    const QByteArray iv = Crypto::randomBytes(16);
    const auto encrypted =
        Crypto::aes256CbcEncrypt(QByteArray::fromStdString(config.dump()), m_options.configKey, iv);
    if (!encrypted)
        throw std::runtime_error("encrypting the configuration failed");
    // Both values are raw bytes, which JSON strings cannot carry, hence the Base64.
    return ok(Json{{"encrypted", encrypted->toBase64().toStdString()}, {"iv", iv.toBase64().toStdString()}});
}

Api::Reply Api::clientConfig() {
    // Settings go out as a list of name and value pairs, not as one object. In the braces below,
    // each inner pair starts with a string, which makes the JSON library build an object from
    // them.
    Json list = Json::array();
    list.push_back({{"name", "start_show_client_version_macos"}, {"val", s(m_options.minVersion)}});
    list.push_back({{"name", "start_show_client_version_windows"}, {"val", s(m_options.minVersion)}});
    // The path is appended with its own slash, so m_publicBase has to come without one at the end.
    list.push_back({{"name", "support_url"}, {"val", s(m_publicBase + QStringLiteral("/dist/index.html"))}});
    // Without an announcement the entry is left out altogether instead of being sent empty.
    if (!m_options.announcement.isEmpty())
        list.push_back({{"name", "announcement_macos"}, {"val", s(m_options.announcement)}});
    return ok(std::move(list));
}

// ---- shop endpoints ----------------------------------------------------------------------

Api::Reply Api::products() {
    Json list = Json::array();
    for (const Product& p : m_store.products()) {
        Json j;
        j["id"] = s(p.id);
        j["name"] = s(p.name);
        j["price"] = p.price;
        j["description"] = s(p.description);
        j["status"] = p.status;
        j["sku_id"] = s(p.skuId);
        j["ios"] = s(p.ios);
        j["activity_desc"] = s(p.activityDesc);
        j["original_price"] = p.originalPrice;
        j["bonus_days"] = p.bonusDays;
        j["days_count"] = p.daysCount;
        j["android_show"] = s(p.androidShow);
        // `j` is declared inside the loop, so each product starts from an empty object and the
        // finished one can be moved.
        list.push_back(std::move(j));
    }
    return ok(std::move(list));
}

Api::Reply Api::payMethods() {
    Json list = Json::array();
    for (const PayMethod& m : m_payMethods)
        list.push_back({{"id", s(m.id)}, {"name", s(m.name)}, {"pmid", s(m.pmid)}});
    return ok(std::move(list));
}

Api::Reply Api::createOrder(const Request& request, const QString& channel) {
    static const QRegularExpression payTypePattern(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    const Account account = callerAccount(authenticate(request));
    const Json body = parseBody(request);
    const QString productId = text(body, "product_id");
    const QString payType = text(body, "pay_type");
    optionalText(body, "platform");
    // Checks the form only: 1 to 32 letters, digits or underscores.
    if (!payTypePattern.match(payType).hasMatch())
        throw bad(QStringLiteral("\"pay_type\" is not a payment method code"));
    const auto product = m_store.product(productId);
    // Comes before the payment check, so an unknown product is reported as such even when payments
    // are off.
    if (!product)
        throw ApiError{kNotFound, QStringLiteral("no product with id \"%1\"").arg(productId)};
    // Without a payment provider there is nobody to take the money: no order is made.
    if (!m_options.demoPayments)
        throw ApiError{kUnavailable, QStringLiteral("Payments are not configured")};

    const QString token = QString::fromLatin1(Crypto::randomBytes(kPayTokenBytes).toHex());
    const qint64 id = m_store.createOrder(account.id, *product, payType, channel, token, nowSecs());
    // The id is a number here, while orderRecord() sends it as a string. The link ends in the 32
    // hex digits made from the 16 random bytes above.
    return ok(Json{{"order_str", s(m_publicBase + QStringLiteral("/pay/") + token)}, {"order_id", id}});
}

Api::Reply Api::orderById(const Request& request, const QString& id) {
    const Account account = callerAccount(authenticate(request));
    const auto orderId = parseId(id);
    // A malformed id skips the lookup and meets the same refusal as an unknown one.
    const auto order = orderId ? m_store.order(*orderId) : std::nullopt;
    // Someone else's order answers exactly like a missing one.
    if (!order || order->accountId != account.id)
        throw ApiError{kNotFound, QStringLiteral("order not found")};
    return ok(orderRecord(*order));
}

Api::Reply Api::paymentPage(const QString& token) {
    // No sign-in is asked for: the token in the path is what opens the page. With demo payments
    // off nothing is looked up, and every token gets the not-found page.
    const auto orderId = m_options.demoPayments ? m_store.orderIdByPayToken(token) : std::nullopt;
    const auto order = orderId ? m_store.order(*orderId) : std::nullopt;
    // Shows a fixed placeholder instead of the token that was tried.
    if (!order)
        return html(Pages::notFound(QStringLiteral("/pay/<token>")), StatusCode::NotFound);
    const Pages::PaymentView view{order->id, order->productName, order->amount, order->payType, order->paid};
    return html(Pages::payment(view, QStringLiteral("/pay/") + token));
}

Api::Reply Api::pay(const QString& token) {
    const auto orderId = m_options.demoPayments ? m_store.orderIdByPayToken(token) : std::nullopt;
    // Without an order id the store is not asked to pay anything; the result is NotFound straight
    // away.
    const PayResult result = orderId ? m_store.payOrder(*orderId, nowSecs()) : PayResult::NotFound;
    if (result == PayResult::NotFound)
        return html(Pages::notFound(QStringLiteral("/pay/<token>")), StatusCode::NotFound);

    // Order and account are read after the payment, so that the expiry date shown is the one in
    // force now.
    const auto order = m_store.order(*orderId);
    const auto account = order ? m_store.accountById(order->accountId) : std::nullopt;
    const QString until = account && account->expirationAt
                              ? QDateTime::fromSecsSinceEpoch(*account->expirationAt, Qt::UTC)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))
                              : QStringLiteral("—");
    const Pages::PaymentView view{order->id, order->productName, order->amount, order->payType, true};
    // Logged only when this request made the payment. Sending the form again shows the page
    // without a second log line, and the last argument below tells the page which case it is.
    if (result == PayResult::Paid)
        qInfo().noquote() << "order" << order->id << "paid";
    return html(Pages::paymentDone(view, until, result == PayResult::Paid));
}

// ---- plain endpoints ---------------------------------------------------------------------

Api::Reply Api::hostFile() {
    // A configured base is sent unchanged; otherwise it is the public address with "/api" added.
    const QString base =
        m_options.hostFileBase.isEmpty() ? m_publicBase + QStringLiteral("/api") : m_options.hostFileBase;
    return plain(base + u'\n');
}

Api::Reply Api::trace(const Request& request) {
    const QHostAddress remote = client(request);
    const QString host = header(request, "Host");
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    QString body;
    body += QStringLiteral("h=%1\n").arg(host);
    body += QStringLiteral("ip=%1\n").arg(remote.toString());
    // The milliseconds are padded to three digits: 1700000000045 gives "1700000000.045", where
    // unpadded it would read ".45", ten times too much.
    body += QStringLiteral("ts=%1.%2\n").arg(ms / 1000).arg(ms % 1000, 3, 10, QChar(u'0'));
    body += QStringLiteral("visit_scheme=http\n");
    body += QStringLiteral("uag=%1\n").arg(header(request, "User-Agent"));
    body += QStringLiteral("http=http/1.1\n");
    body += QStringLiteral("loc=%1\n").arg(m_options.traceLoc);
    body += QStringLiteral("tls=off\n");
    return plain(body);
}
