#include "api/ApiClient.h"

#include "utils/ClientPlatform.h"
#include "utils/DirectNetwork.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"
#include "utils/Settings.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace {

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

} // namespace

namespace http {

QCoro::Task<Exchange> exchange(QNetworkAccessManager& nam, QNetworkRequest request, QByteArray method,
                               QByteArray body, int timeoutMs) {
    // The manager owns the reply and may go first (the process winding down its services), so
    // the reply is only ever reached through a guard.
    QPointer<QNetworkReply> reply = nam.sendCustomRequest(request, method, body);
    const auto release = qScopeGuard([&reply] {
        if (reply)
            reply->deleteLater();
    });
    Exchange ex;

    // Connect, send and receive each get the same bound: the clock restarts whenever bytes move.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setTimerType(Qt::PreciseTimer);
    idle.setInterval(timeoutMs);
    QObject::connect(&idle, &QTimer::timeout, reply, [&ex, r = reply.data()] {
        ex.timedOut = true;
        // Aborting finishes the reply at once, which resumes this coroutine and ends the timer's
        // life; let the timer's own signal return first.
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    auto activity = [&idle] { idle.start(); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, &idle, activity);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &idle, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &idle, activity);
    idle.start();

    if (!reply->isFinished())
        co_await reply.data();
    idle.stop();
    // The await resumes inside the reply's own "finished" signal; callers may well destroy the
    // reply's manager as soon as we return, so finish from a clean turn of the event loop.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!reply) {
        ex.errorText = QStringLiteral("Request abandoned: the client went away");
        co_return ex;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    ex.answered = status.isValid() && !ex.timedOut;
    ex.status = status.toInt();
    ex.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (reply->isOpen())
        ex.body = reply->readAll();
    if (ex.timedOut)
        ex.errorText = QStringLiteral("Connection time out: no answer within %1 ms").arg(timeoutMs);
    else if (reply->error() != QNetworkReply::NoError)
        ex.errorText = reply->errorString();
    else if (!isSuccess(ex.status))
        ex.errorText = QStringLiteral("HTTP status %1").arg(ex.status);
    co_return ex;
}

} // namespace http

ApiClient::ApiClient() : m_baseUrl(Settings::apiBase()) {
    makeDirect(m_nam);
}

ApiClient& ApiClient::instance() {
    return Services::shared<ApiClient>();
}

QCoro::Task<BaseResponse> ApiClient::get(QString path) {
    co_return co_await send("GET", path, std::nullopt);
}

QCoro::Task<BaseResponse> ApiClient::post(QString path, std::optional<Json> data) {
    co_return co_await send("POST", path, std::move(data));
}

QCoro::Task<BaseResponse> ApiClient::remove(QString path) {
    co_return co_await send("DELETE", path, std::nullopt);
}

QCoro::Task<BaseResponse> ApiClient::send(QByteArray method, QString path, std::optional<Json> data) {
    QNetworkRequest request(QUrl(m_baseUrl + path));
    request.setRawHeader("X-CLIENT-PLATFORM", clientplatform::kName);
    request.setRawHeader("Content-Type", "application/json");
    m_interceptor.onRequest(request, m_baseUrl, path, method, data);

    const QByteArray body = data ? QByteArray::fromStdString(data->dump()) : QByteArray();
    const http::Exchange answer = co_await http::exchange(m_nam, request, method, body, kTimeoutMs);

    QString failure = answer.errorText;
    if (failure.isEmpty()) {
        try {
            co_return m_interceptor.onResponse(answer, QString::fromUtf8(request.rawHeader("Authorization")));
        } catch (const std::exception& e) {
            failure = QStringLiteral("unreadable answer: %1").arg(QString::fromUtf8(e.what()));
        }
    }
    m_interceptor.onError(failure);

    if (method != "POST") {
        qCDebug(lcApi).noquote() << method + " failed: " + path + " " + failure;
        co_return BaseResponse::failure();
    }
    const bool textBody = answer.answered && !answer.contentType.contains(u"json", Qt::CaseInsensitive);
    qCDebug(lcApi).noquote() << "POST failed: " + failure + " message: " +
                                    (answer.answered ? QString::fromUtf8(answer.body) : QString()) +
                                    ", msg: " + failure;
    // A failed post that came with a text body (a proxy's error page, a plain message) keeps it.
    co_return BaseResponse::failure(textBody && !answer.body.isEmpty()
                                        ? std::optional<QString>(QString::fromUtf8(answer.body))
                                        : std::nullopt);
}
