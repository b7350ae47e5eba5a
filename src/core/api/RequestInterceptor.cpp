/*
 * Prepares outgoing requests and interprets what comes back. onRequest() sets the headers and logs
 * them without the authorization; onResponse() turns a body into an envelope and reacts to code
 * 1507; onError() handles the calls that failed. The Context callbacks are shared by the whole
 * process, while the Session callbacks belong to one interceptor.
 */
#include "api/RequestInterceptor.h"

#include "api/ApiClient.h"
#include "utils/Log.h"

namespace {

RequestInterceptor::Context& context() {
    static RequestInterceptor::Context c;
    return c;
}

// An unset source reads as an empty string, so callers need only one test for "nothing to send".
QString ask(const std::function<QString()>& source) {
    return source ? source() : QString();
}

void dismissOverlay() {
    if (context().dismissOverlay)
        context().dismissOverlay();
}

} // namespace

void RequestInterceptor::setContext(Context c) {
    context() = std::move(c);
}

QString RequestInterceptor::loggableBody(const Json& body) {
    if (!body.is_object())
        return toQ(body.dump());
    // Erasing works on a copy because the caller's body is still to be sent; a key that is absent
    // is simply passed over.
    Json copy = body;
    copy.erase("account_key");
    copy.erase("code"); // one-time verification codes are as good as a password for a while
    return toQ(copy.dump());
}

void RequestInterceptor::onRequest(QNetworkRequest& request, const QString& baseUrl, const QString& path,
                                   const QByteArray& method, const std::optional<Json>& body) {
    qCDebug(lcApi).noquote() << "request" << baseUrl << path << method;
    if (body)
        qCDebug(lcApi).noquote() << "body" << loggableBody(*body);

    const QString token = m_session.token ? m_session.token() : QString();
    if (!token.isEmpty()) {
        // Registered with the log before the token is put into the request and before the headers
        // are logged below.
        Log::registerSecret(token);
        request.setRawHeader("Authorization", token.toUtf8());
    }
    const QString version = ask(context().version);
    if (!version.isEmpty())
        request.setRawHeader("X-CLIENT-VERSION", version.toUtf8());
    // Sent even when empty: the very first request goes out before an identifier exists.
    request.setRawHeader("X-Device-Id", QByteArray("", 0) + ask(context().deviceId).toUtf8());
    const QString lan = ask(context().language);
    if (!lan.isEmpty()) {
        request.setRawHeader("Content-Language", lan.toUtf8());
        // For the language "en" the cookie reads "i18n=en; dark_mode=1".
        request.setRawHeader("Cookie", "i18n=" + lan.toUtf8() + "; dark_mode=1");
    }

    QStringList headers;
    for (const QByteArray& name : request.rawHeaderList()) {
        // Header names are case-insensitive in HTTP, so the token's header is left out of the log
        // in whatever case it is written.
        if (name.compare("Authorization", Qt::CaseInsensitive) != 0)
            headers << QString::fromLatin1(name + ": " + request.rawHeader(name));
    }
    qCDebug(lcApi).noquote() << "headers" << headers.join(QStringLiteral("; "));
}

BaseResponse RequestInterceptor::onResponse(const http::Exchange& answer, const Json& body,
                                            const QString& requestToken) {
    // Comes before the parsing, which may throw. onError() dismisses again in that case, so the
    // callback has to tolerate a second call for the same request.
    dismissOverlay();
    if (answer.body.isEmpty() && answer.status != 200)
        qCDebug(lcApi) << "onResponse: null, status" << answer.status;

    BaseResponse response = BaseResponse::fromJson(body);
    // The sign-out is started with the token this request carried, not the current one, which may
    // have changed meanwhile. The envelope still goes back to the caller with its code 1507.
    if (response.code == 1507) {
        qCDebug(lcApi).noquote() << "too many devices on this account, signed out: " + response.toString();
        if (m_session.forcedSignOut)
            m_session.forcedSignOut(requestToken, response.messageText());
    }
    return response;
}

void RequestInterceptor::onError(const QString& failure) {
    dismissOverlay();
    qCDebug(lcApi).noquote() << "request failed: " + failure;
    // The match is on the wording: a failure text without "time out" is logged but not shown, so
    // rewording the time-out text would silence this message.
    if (failure.contains(u"time out") && context().showError)
        context().showError(QStringLiteral("Network error, please try again"));
}
