#pragma once

#include "api/BaseResponse.h"

#include <QNetworkRequest>
#include <QString>
#include <functional>
#include <optional>

namespace http {
struct Exchange;
}

// Every backend request and answer passes here: the common headers go on, the log sees a
// redacted copy, the loading overlay is dismissed, and code 1507 starts the forced sign-out.
class RequestInterceptor {
public:
    // Filled by the user session: its current token, and its forced sign-out, which is told
    // the token the signed-out request carried and the server's message.
    struct Session {
        std::function<QString()> token;
        std::function<void(const QString& requestToken, const QString& message)> forcedSignOut;
    };
    void setSession(Session session) { m_session = std::move(session); }

    // What every request says about the client (its version, device and language), and how a
    // finished request is shown to the user (the spinner dismissed, a time-out told). The
    // service layer fills these once for the whole process; unset parts do nothing.
    struct Context {
        std::function<QString()> version;
        std::function<QString()> deviceId;
        std::function<QString()> language;
        std::function<void()> dismissOverlay;
        std::function<void(const QString& text)> showError;
    };
    static void setContext(Context context);

    void onRequest(QNetworkRequest& request, const QString& baseUrl, const QString& path,
                   const QByteArray& method, const std::optional<Json>& body);
    // A 2xx answer and its body as a document (a body that is not JSON as one text value).
    // Throws when the body is not an envelope (onError then handles it).
    BaseResponse onResponse(const http::Exchange& answer, const Json& body, const QString& requestToken);
    void onError(const QString& failure);

    // The body as it may be logged: secrets and one-time codes left out.
    static QString loggableBody(const Json& body);

private:
    Session m_session;
};
