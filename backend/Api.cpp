#include "Api.h"

#include "Crypto.h"
#include "Pages.h"
#include "Store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QtDebug>
#include <utility>

using Json = nlohmann::ordered_json;
using StatusCode = QHttpServerResponse::StatusCode;

namespace {

// Result codes of the envelope. 1400 with "no rows" and 1507 have a fixed meaning for clients.
enum ResultCode {
    kOk = 0,
    kBadRequest = 1000,
    kAccountGone = 1400,
    kUnauthorized = 1401,
    kWrongPassword = 1403,
    kNotFound = 1404,
    kConflict = 1409,
    kBadCode = 1410,
    kInternal = 1500,
    kDeviceLimit = 1507,
    kTooMany = 1429,
    kUnavailable = 1503,
};

// A payment page is reached only by its order's secret: 128 random bits, as hex.
constexpr int kPayTokenBytes = 16;

constexpr qint64 kCodeLifetimeSeconds = 10 * 60;
// Verification codes per address and hour (besides the gap between two, an option).
constexpr int kCodesPerHour = 10;
// Wrong passwords per account before sign-in pauses, and over what time.
constexpr int kSignInFailures = 10;
constexpr qint64 kSignInWindowSeconds = 15 * 60;
constexpr int kCodeDigits = 6;
constexpr int kMaxAccountLength = 128;

struct ApiError {
    int code;
    QString message;
    StatusCode status = StatusCode::Ok;
};

qint64 nowSecs() {
    return QDateTime::currentSecsSinceEpoch();
}

std::string iso(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODate).toStdString();
}

Json isoOrNull(std::optional<qint64> secs) {
    return secs ? Json(iso(*secs)) : Json(nullptr);
}

std::string s(const QString& text) {
    return text.toStdString();
}

Api::Reply envelope(int code, const QString& message, Json data = nullptr,
                    StatusCode status = StatusCode::Ok) {
    Json out;
    out["code"] = code;
    out["message"] = s(message);
    out["data"] = std::move(data);
    return {status, QByteArrayLiteral("application/json"), QByteArray::fromStdString(out.dump()), code};
}

Api::Reply ok(Json data = nullptr) {
    return envelope(kOk, QStringLiteral("success"), std::move(data));
}

Api::Reply html(QByteArray body, StatusCode status = StatusCode::Ok) {
    return {status, QByteArrayLiteral("text/html; charset=utf-8"), std::move(body), std::nullopt};
}

Api::Reply plain(const QString& body) {
    return {StatusCode::Ok, QByteArrayLiteral("text/plain; charset=utf-8"), body.toUtf8(), std::nullopt};
}

ApiError bad(const QString& message) {
    return {kBadRequest, message};
}

QString header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value).trimmed();
    }
    return {};
}

Json parseBody(const QHttpServerRequest& request) {
    const QByteArray raw = request.body();
    if (raw.trimmed().isEmpty())
        throw bad(QStringLiteral("the request needs a JSON object body"));
    Json body = Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    if (body.is_discarded())
        throw bad(QStringLiteral("the request body is not valid JSON"));
    if (!body.is_object())
        throw bad(QStringLiteral("the request body must be a JSON object"));
    return body;
}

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

std::optional<QString> optionalText(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw bad(QStringLiteral("field \"%1\" must be a string").arg(QLatin1String(key)));
    return QString::fromStdString(it->get<std::string>());
}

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

QString email(const Json& body, const char* key) {
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    const QString value = text(body, key).toLower();
    if (value.size() > 254 || !pattern.match(value).hasMatch())
        throw bad(QStringLiteral("\"%1\" is not a valid e-mail address").arg(QLatin1String(key)));
    return value;
}

// The client sends the MD5 hex digest of the password, never the password.
QString passwordDigest(const Json& body) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    const QString value = text(body, "account_key").toLower();
    if (!pattern.match(value).hasMatch())
        throw bad(QStringLiteral("\"account_key\" must be the MD5 digest of the password (32 hex digits)"));
    return value;
}

void requireEmailType(const Json& body) {
    if (text(body, "account_type") != QLatin1String("email"))
        throw bad(QStringLiteral("\"account_type\" must be \"email\""));
}

QString methodName(QHttpServerRequest::Method method) {
    const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(static_cast<int>(method));
    return key ? QString::fromLatin1(key).toUpper() : QStringLiteral("?");
}

std::optional<qint64> parseId(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

} // namespace

Api::Api(Store& store, BackendOptions options, UpstreamMap upstreams, std::vector<PayMethod> payMethods)
    : m_store(store), m_options(std::move(options)), m_upstreams(std::move(upstreams)),
      m_payMethods(std::move(payMethods)) {}

void Api::install(QHttpServer& server) {
    api(server, "/api/v1/login", Method::Post, [this](const auto& r, const auto&) { return login(r); });
    api(server, "/api/v1/auth/user", Method::Get, [this](const auto& r, const auto&) { return profile(r); });
    api(server, "/api/v1/auth/user", Method::Delete,
        [this](const auto& r, const auto&) { return deleteAccount(r); });
    api(server, "/api/v1/device_code", Method::Post,
        [this](const auto& r, const auto&) { return sendCode(r); });
    api(server, "/api/v1/register", Method::Post,
        [this](const auto& r, const auto&) { return registerAccount(r); });
    api(server, "/api/v1/forget", Method::Post,
        [this](const auto& r, const auto&) { return resetPassword(r); });
    api(server, "/api/v1/auth/user/bind", Method::Post,
        [this](const auto& r, const auto&) { return bind(r); });
    // The client appends its device identifier; an empty one leaves a bare trailing slash.
    api(server, "/api/v1/auth/logout/<arg>", Method::Post,
        [this](const auto& r, const auto&) { return logout(r); });
    api(server, "/api/v1/auth/logout/", Method::Post,
        [this](const auto& r, const auto&) { return logout(r); });
    api(server, "/api/v1/auth/get_configs", Method::Post,
        [this](const auto& r, const auto&) { return configs(r); });
    api(server, "/api/v2/config", Method::Get, [this](const auto&, const auto&) { return clientConfig(); });

    api(server, "/api/v2/products", Method::Get, [this](const auto&, const auto&) { return products(); });
    api(server, "/api/v1/order/pay/methods/RU", Method::Post,
        [this](const auto&, const auto&) { return payMethods(); });
    api(server, "/api/v1/auth/order/create", Method::Post,
        [this](const auto& r, const auto&) { return createOrder(r, QStringLiteral("standard")); });
    api(server, "/api/v1/auth/order/passion/create", Method::Post,
        [this](const auto& r, const auto&) { return createOrder(r, QStringLiteral("passion")); });
    api(server, "/api/v1/auth/order/<arg>", Method::Get,
        [this](const auto& r, const auto& id) { return orderById(r, id); });

    page(server, "/pay/<arg>", Method::Get,
         [this](const auto&, const auto& token) { return paymentPage(token); });
    page(server, "/pay/<arg>", Method::Post, [this](const auto&, const auto& token) { return pay(token); });
    page(server, "/host_bl.txt", Method::Get, [this](const auto&, const auto&) { return hostFile(); });
    page(server, "/cdn-cgi/trace", Method::Get, [this](const auto& r, const auto&) { return trace(r); });
    page(server, "/generate_204", Method::Get, [](const auto&, const auto&) {
        return Reply{StatusCode::NoContent, {}, {}, std::nullopt};
    });

    struct Static {
        const char* path;
        QByteArray (*render)();
    };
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
        auto render = p.render;
        page(server, p.path, Method::Get, [render](const auto&, const auto&) { return html(render()); });
    }

    server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        const QString path = request.url().path();
        const bool isApi = path == QLatin1String("/api") || path.startsWith(QLatin1String("/api/"));
        const Handler missing = [isApi, path](const QHttpServerRequest& r, const QString&) -> Reply {
            if (isApi) {
                return envelope(kNotFound,
                                QStringLiteral("unknown endpoint: %1 %2").arg(methodName(r.method()), path),
                                nullptr, StatusCode::NotFound);
            }
            return html(Pages::notFound(path), StatusCode::NotFound);
        };
        run(request, {}, missing, isApi).write(std::move(responder));
    });
}

void Api::add(QHttpServer& server, const char* path, Method method, bool isApi, Handler handler) {
    const QString pattern = QString::fromLatin1(path);
    if (pattern.contains(QLatin1String("<arg>"))) {
        server.route(pattern, method,
                     [this, handler, isApi](const QString& arg, const QHttpServerRequest& request) {
                         return run(request, arg, handler, isApi);
                     });
    } else {
        server.route(pattern, method, [this, handler, isApi](const QHttpServerRequest& request) {
            return run(request, {}, handler, isApi);
        });
    }
}

void Api::api(QHttpServer& server, const char* path, Method method, Handler handler) {
    add(server, path, method, true, std::move(handler));
}

void Api::page(QHttpServer& server, const char* path, Method method, Handler handler) {
    add(server, path, method, false, std::move(handler));
}

QHttpServerResponse Api::run(const QHttpServerRequest& request, const QString& arg, const Handler& handler,
                             bool isApi) {
    Reply reply;
    try {
        reply = handler(request, arg);
    } catch (const ApiError& e) {
        reply = envelope(e.code, e.message, nullptr, e.status);
    } catch (const std::exception& e) {
        qWarning().noquote() << "internal error:" << e.what();
        reply = isApi ? envelope(kInternal, QStringLiteral("internal server error"), nullptr,
                                 StatusCode::InternalServerError)
                      : Reply{StatusCode::InternalServerError, QByteArrayLiteral("text/plain; charset=utf-8"),
                              QByteArrayLiteral("internal server error\n"), std::nullopt};
    }

    // One line per request. Only the method and path: bodies and headers carry secrets, and so
    // do the logout path, whose device identifier is also a device account's key, and the
    // payment page's, whose token is what paying needs.
    QString path = request.url().path();
    static const QString logoutPrefix = QStringLiteral("/api/v1/auth/logout/");
    static const QString payPrefix = QStringLiteral("/pay/");
    if (path.startsWith(logoutPrefix) && path.size() > logoutPrefix.size())
        path = logoutPrefix + QStringLiteral("<device>");
    if (path.startsWith(payPrefix) && path.size() > payPrefix.size())
        path = payPrefix + QStringLiteral("<token>");
    QString line =
        methodName(request.method()) + u' ' + path + u' ' + QString::number(static_cast<int>(reply.status));
    if (reply.code)
        line += QStringLiteral(" code=%1").arg(*reply.code);
    qInfo().noquote() << line;

    if (reply.contentType.isEmpty() && reply.body.isEmpty()) {
        QHttpServerResponse empty(reply.status);
        empty.clearHeader("Content-Type"); // an empty answer has no type to declare
        return empty;
    }
    return QHttpServerResponse(reply.contentType, reply.body, reply.status);
}

// ---- authentication ------------------------------------------------------------------

Api::Caller Api::authenticate(const QHttpServerRequest& request) {
    // The client sends the bare token, without a scheme word.
    const QString token = header(request, "Authorization");
    if (token.isEmpty())
        throw ApiError{kUnauthorized, QStringLiteral("unauthorized: sign in first")};
    const QString hash = Crypto::sha256Hex(token.toUtf8());
    const auto session = m_store.session(hash);
    if (!session)
        throw ApiError{kUnauthorized, QStringLiteral("unauthorized: unknown token")};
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
    m_store.touchSession(hash, nowSecs());
    return {hash, token, session->accountId};
}

Account Api::callerAccount(const Caller& caller) {
    auto account = m_store.accountById(caller.accountId);
    if (!account)
        throw ApiError{kAccountGone, QStringLiteral("no rows in result set: this account no longer exists")};
    return *account;
}

void Api::requireCode(const QString& address, const QString& code) {
    switch (m_store.useCode(address, code, nowSecs())) {
    case CodeCheck::Accepted:
        return;
    case CodeCheck::Wrong:
        throw ApiError{kBadCode, QStringLiteral("the verification code is wrong")};
    case CodeCheck::Missing:
        throw ApiError{
            kBadCode,
            QStringLiteral("no valid verification code for this e-mail address; request a new one")};
    }
}

// ---- records ------------------------------------------------------------------------

Json Api::loginRecord(const Account& a, const QString& token, bool isNew) const {
    const qint64 now = nowSecs();
    Json j;
    j["id"] = s(QString::number(a.id));
    j["username"] = s(a.username);
    j["account"] = s(a.account);
    j["is_vip"] = a.expirationAt && *a.expirationAt > now ? 1 : 0;
    j["expiration_at"] = isoOrNull(a.expirationAt);
    j["status"] = a.status;
    j["create_at"] = iso(a.createdAt);
    j["token"] = s(token);
    j["is_new"] = isNew;
    j["device_count"] = m_options.deviceLimit;
    j["is_only_phone"] = 0;
    j["uuid"] = s(a.uuid);
    return j;
}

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
    j["show_id"] = s(QStringLiteral("OV%1").arg(a.id, 6, 10, QChar(u'0')));
    j["is_ignore_check"] = 0;
    j["is_kol"] = 0;
    j["net_speed"] = 0;
    j["source"] = s(a.source);
    j["is_only_phone"] = 0;
    j["uuid"] = s(a.uuid);
    return j;
}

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

Api::Reply Api::login(const QHttpServerRequest& request) {
    const Json body = parseBody(request);
    const QString type = text(body, "account_type");
    optionalText(body, "platform");
    const qint64 now = nowSecs();
    QString deviceId = header(request, "X-Device-Id");
    bool isNew = false;
    std::optional<Account> account;

    if (type == QLatin1String("APPLE_UID")) {
        const QString device = text(body, "account");
        if (device.size() > kMaxAccountLength)
            throw bad(
                QStringLiteral("\"account\" is too long (at most %1 characters)").arg(kMaxAccountLength));
        if (text(body, "account_key") != device)
            throw ApiError{kWrongPassword,
                           QStringLiteral("\"account_key\" must equal \"account\" for a device login")};
        account = m_store.accountByName(type, device);
        if (!account) {
            std::optional<qint64> trial;
            if (m_options.trialMinutes > 0)
                trial = now + qint64(m_options.trialMinutes) * 60;
            account = m_store.createAccount(type, device, Crypto::hashSecret(device), trial, now);
            isNew = true;
        }
        if (deviceId.isEmpty())
            deviceId = device;
    } else if (type == QLatin1String("email")) {
        const QString address = email(body, "account");
        const QString digest = passwordDigest(body);
        account = m_store.accountByName(type, address);
        if (!account)
            throw ApiError{kNotFound, QStringLiteral("no account is registered with this e-mail address")};
        QList<qint64>& failures = m_signInFailures[account->id];
        failures.removeIf([now](qint64 at) { return at <= now - kSignInWindowSeconds; });
        if (failures.size() >= kSignInFailures)
            throw ApiError{kTooMany, QStringLiteral("too many wrong passwords; try again in %1 minutes")
                                         .arg((failures.first() + kSignInWindowSeconds - now + 59) / 60)};
        const bool hashed = Crypto::isHashedSecret(account->keyDigest);
        if (hashed ? !Crypto::verifySecret(account->keyDigest, digest) : account->keyDigest != digest) {
            failures.append(now);
            throw ApiError{kWrongPassword, QStringLiteral("wrong password")};
        }
        failures.clear();
        // A key kept as it came (an older database) is hashed at its first good sign-in.
        if (!hashed)
            m_store.setKeyDigest(account->id, Crypto::hashSecret(digest), now);
    } else {
        throw bad(QStringLiteral("\"account_type\" must be \"APPLE_UID\" or \"email\""));
    }

    const QString token = Crypto::randomToken();
    m_store.startSession(account->id, deviceId, Crypto::sha256Hex(token.toUtf8()), m_options.deviceLimit,
                         now);
    m_store.setLoginTime(account->id, now);
    account->loginAt = now;
    return ok(loginRecord(*account, token, isNew));
}

Api::Reply Api::profile(const QHttpServerRequest& request) {
    return ok(profileRecord(callerAccount(authenticate(request))));
}

Api::Reply Api::deleteAccount(const QHttpServerRequest& request) {
    const Account account = callerAccount(authenticate(request));
    m_store.deleteAccount(account.id);
    qInfo().noquote() << "account" << account.id << "deleted";
    return ok();
}

Api::Reply Api::sendCode(const QHttpServerRequest& request) {
    const QString address = email(parseBody(request), "email");
    const QString code =
        m_options.fixedCode.isEmpty() ? Crypto::randomDigits(kCodeDigits) : m_options.fixedCode;
    const qint64 now = nowSecs();
    QList<qint64>& sent = m_codesSent[address];
    sent.removeIf([now](qint64 at) { return at <= now - 3600; });
    const qint64 gap = m_options.codeIntervalSeconds;
    if (!sent.isEmpty() && sent.last() > now - gap)
        throw ApiError{kTooMany,
                       QStringLiteral("a code was sent to this address moments ago; wait %1 seconds")
                           .arg(sent.last() + gap - now)};
    if (sent.size() >= kCodesPerHour)
        throw ApiError{kTooMany,
                       QStringLiteral("too many codes for this address; try again within the hour")};
    sent.append(now);
    m_store.putCode(address, code, now + kCodeLifetimeSeconds);

    // No mail server here: the outbox file and the log stand in for the message.
    const QString outbox = QDir(m_options.dataDir).filePath(QStringLiteral("outbox"));
    QDir().mkpath(outbox);
    QFile file(QDir(outbox).filePath(address + QStringLiteral(".txt")));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("cannot write the outbox: " + file.errorString().toStdString());
    file.write(QStringLiteral("%1 Your Orvane verification code is %2. It is valid for %3 minutes.\n")
                   .arg(QString::fromStdString(iso(now)), code)
                   .arg(kCodeLifetimeSeconds / 60)
                   .toUtf8());
    qInfo().noquote() << "mail to" << address << ": verification code" << code;
    return ok();
}

Api::Reply Api::registerAccount(const QHttpServerRequest& request) {
    const Json body = parseBody(request);
    requireEmailType(body);
    const QString address = email(body, "account");
    const QString digest = passwordDigest(body);
    const QString code = text(body, "code");
    if (m_store.accountByName(QStringLiteral("email"), address))
        throw ApiError{kConflict,
                       QStringLiteral("this e-mail address is already registered; sign in instead")};
    requireCode(address, code);

    const qint64 now = nowSecs();
    std::optional<qint64> trial;
    if (m_options.trialMinutes > 0)
        trial = now + qint64(m_options.trialMinutes) * 60;
    const Account account =
        m_store.createAccount(QStringLiteral("email"), address, Crypto::hashSecret(digest), trial, now);
    return ok(Json{{"id", s(QString::number(account.id))}, {"account", s(account.account)}});
}

Api::Reply Api::resetPassword(const QHttpServerRequest& request) {
    const Json body = parseBody(request);
    requireEmailType(body);
    const QString address = email(body, "account");
    const QString digest = passwordDigest(body);
    const QString code = text(body, "code");
    const auto account = m_store.accountByName(QStringLiteral("email"), address);
    if (!account)
        throw ApiError{kNotFound, QStringLiteral("no account is registered with this e-mail address")};
    requireCode(address, code);

    const qint64 now = nowSecs();
    m_store.setKeyDigest(account->id, Crypto::hashSecret(digest), now);
    m_signInFailures.remove(account->id);
    // Whoever knew the old password must sign in again.
    m_store.endAllSessions(account->id, now);
    return ok();
}

Api::Reply Api::bind(const QHttpServerRequest& request) {
    const Caller caller = authenticate(request);
    const Account account = callerAccount(caller);
    const Json body = parseBody(request);
    requireEmailType(body);
    const QString address = email(body, "account");
    const QString digest = passwordDigest(body);
    const QString code = text(body, "code");
    optionalText(body, "platform");
    if (account.accountType == QLatin1String("email"))
        throw ApiError{kConflict, QStringLiteral("this account is already bound to an e-mail address")};
    if (m_store.accountByName(QStringLiteral("email"), address))
        throw ApiError{kConflict, QStringLiteral("this e-mail address is already registered")};
    requireCode(address, code);

    m_store.bindEmail(account.id, address, Crypto::hashSecret(digest), nowSecs());
    auto bound = m_store.accountById(account.id);
    if (!bound)
        throw ApiError{kAccountGone, QStringLiteral("no rows in result set: this account no longer exists")};
    return ok(loginRecord(*bound, caller.token, false));
}

Api::Reply Api::logout(const QHttpServerRequest& request) {
    const QString token = header(request, "Authorization");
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

Api::Reply Api::configs(const QHttpServerRequest& request) {
    const Account account = callerAccount(authenticate(request));
    const Json body = parseBody(request);
    const bool fromCn = flag(body, "is_from_cn");
    optionalText(body, "platform");
    flag(body, "is_list_mode", false);

    Json config = m_options.configFile.isEmpty()
                      ? ConfigTemplate::build(ConfigTemplate::regionsFor(fromCn), m_upstreams)
                      : ConfigTemplate::loadConfig(m_options.configFile);
    // Only a member gets the upstreams' credentials. Everyone else gets the same regions, so the
    // node list still shows what there is to buy, but nothing they could connect through.
    const bool member = account.expirationAt && *account.expirationAt > nowSecs();
    if (!member && config.contains("outbounds")) {
        for (Json& outbound : config["outbounds"]) {
            for (const char* secret : {"password", "username", "uuid"}) {
                if (outbound.is_object() && outbound.contains(secret))
                    outbound[secret] = "";
            }
        }
    }
    const QByteArray iv = Crypto::randomBytes(16);
    const auto encrypted =
        Crypto::aes256CbcEncrypt(QByteArray::fromStdString(config.dump()), m_options.configKey, iv);
    if (!encrypted)
        throw std::runtime_error("encrypting the configuration failed");
    return ok(Json{{"encrypted", encrypted->toBase64().toStdString()}, {"iv", iv.toBase64().toStdString()}});
}

Api::Reply Api::clientConfig() {
    Json list = Json::array();
    list.push_back({{"name", "start_show_client_version_macos"}, {"val", s(m_options.minVersion)}});
    list.push_back({{"name", "start_show_client_version_windows"}, {"val", s(m_options.minVersion)}});
    list.push_back({{"name", "support_url"}, {"val", s(m_publicBase + QStringLiteral("/dist/index.html"))}});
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

Api::Reply Api::createOrder(const QHttpServerRequest& request, const QString& channel) {
    static const QRegularExpression payTypePattern(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    const Account account = callerAccount(authenticate(request));
    const Json body = parseBody(request);
    const QString productId = text(body, "product_id");
    const QString payType = text(body, "pay_type");
    optionalText(body, "platform");
    if (!payTypePattern.match(payType).hasMatch())
        throw bad(QStringLiteral("\"pay_type\" is not a payment method code"));
    const auto product = m_store.product(productId);
    if (!product)
        throw ApiError{kNotFound, QStringLiteral("no product with id \"%1\"").arg(productId)};
    // Without a payment provider there is nobody to take the money: no order is made.
    if (!m_options.demoPayments)
        throw ApiError{kUnavailable, QStringLiteral("Payments are not configured")};

    const QString token = QString::fromLatin1(Crypto::randomBytes(kPayTokenBytes).toHex());
    const qint64 id = m_store.createOrder(account.id, *product, payType, channel, token, nowSecs());
    return ok(Json{{"order_str", s(m_publicBase + QStringLiteral("/pay/") + token)}, {"order_id", id}});
}

Api::Reply Api::orderById(const QHttpServerRequest& request, const QString& id) {
    const Account account = callerAccount(authenticate(request));
    const auto orderId = parseId(id);
    const auto order = orderId ? m_store.order(*orderId) : std::nullopt;
    // Someone else's order answers exactly like a missing one.
    if (!order || order->accountId != account.id)
        throw ApiError{kNotFound, QStringLiteral("order not found")};
    return ok(orderRecord(*order));
}

Api::Reply Api::paymentPage(const QString& token) {
    const auto orderId = m_options.demoPayments ? m_store.orderIdByPayToken(token) : std::nullopt;
    const auto order = orderId ? m_store.order(*orderId) : std::nullopt;
    if (!order)
        return html(Pages::notFound(QStringLiteral("/pay/<token>")), StatusCode::NotFound);
    const Pages::PaymentView view{order->id, order->productName, order->amount, order->payType, order->paid};
    return html(Pages::payment(view, QStringLiteral("/pay/") + token));
}

Api::Reply Api::pay(const QString& token) {
    const auto orderId = m_options.demoPayments ? m_store.orderIdByPayToken(token) : std::nullopt;
    const PayResult result = orderId ? m_store.payOrder(*orderId, nowSecs()) : PayResult::NotFound;
    if (result == PayResult::NotFound)
        return html(Pages::notFound(QStringLiteral("/pay/<token>")), StatusCode::NotFound);

    const auto order = m_store.order(*orderId);
    const auto account = order ? m_store.accountById(order->accountId) : std::nullopt;
    const QString until = account && account->expirationAt
                              ? QDateTime::fromSecsSinceEpoch(*account->expirationAt, Qt::UTC)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))
                              : QStringLiteral("—");
    const Pages::PaymentView view{order->id, order->productName, order->amount, order->payType, true};
    if (result == PayResult::Paid)
        qInfo().noquote() << "order" << order->id << "paid";
    return html(Pages::paymentDone(view, until, result == PayResult::Paid));
}

// ---- plain endpoints ---------------------------------------------------------------------

Api::Reply Api::hostFile() {
    const QString base =
        m_options.hostFileBase.isEmpty() ? m_publicBase + QStringLiteral("/api") : m_options.hostFileBase;
    return plain(base + u'\n');
}

Api::Reply Api::trace(const QHttpServerRequest& request) {
    QHostAddress remote = request.remoteAddress();
    bool mapped = false;
    const quint32 v4 = remote.toIPv4Address(&mapped);
    if (mapped)
        remote = QHostAddress(v4);
    const QString host = header(request, "Host");
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    QString body;
    body += QStringLiteral("h=%1\n").arg(host);
    body += QStringLiteral("ip=%1\n").arg(remote.toString());
    body += QStringLiteral("ts=%1.%2\n").arg(ms / 1000).arg(ms % 1000, 3, 10, QChar(u'0'));
    body += QStringLiteral("visit_scheme=http\n");
    body += QStringLiteral("uag=%1\n").arg(header(request, "User-Agent"));
    body += QStringLiteral("http=http/1.1\n");
    body += QStringLiteral("loc=%1\n").arg(m_options.traceLoc);
    body += QStringLiteral("tls=off\n");
    return plain(body);
}
