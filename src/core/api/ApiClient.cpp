#include "api/ApiClient.h"

#include "utils/ClientPlatform.h"
#include "utils/ConfigText.h"
#include "utils/DirectNetwork.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"
#include "utils/Settings.h"
#include "utils/Worker.h"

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

// Answers from this size on are parsed on a worker thread: one that keeps to every limit may
// still take a moment to parse, and the window must not wait for it.
constexpr qsizetype kParseOnWorkerFrom = 64 * 1024;

struct ParsedAnswer {
    Json document;
    QString error; // why the body is no document
};

// A JSON body as a document within the text limits; any other body as one text value (which
// the envelope then refuses).
ParsedAnswer parseAnswer(const QByteArray& body, bool json) {
    ParsedAnswer parsed;
    try {
        parsed.document = json ? configtext::parse(body) : Json(body.toStdString());
    } catch (const std::exception& e) {
        parsed.error = QString::fromUtf8(e.what());
    }
    return parsed;
}

QCoro::Task<ParsedAnswer> parseAnswerAside(const http::Exchange& answer) {
    const bool json = answer.contentType.contains(u"json", Qt::CaseInsensitive);
    if (answer.body.size() < kParseOnWorkerFrom)
        co_return parseAnswer(answer.body, json);
    auto parse = [body = answer.body, json] { return parseAnswer(body, json); };
    co_return co_await async::onWorker(std::move(parse));
}

} // namespace

namespace http {

QCoro::Task<Exchange> exchange(QNetworkAccessManager& nam, QNetworkRequest request, QByteArray method,
                               QByteArray body, Limits limits) {
    // The manager owns the reply and may go first (the process winding down its services), so
    // the reply is only ever reached through a guard.
    QPointer<QNetworkReply> reply = nam.sendCustomRequest(request, method, body);
    const auto release = qScopeGuard([&reply] {
        if (reply)
            reply->deleteLater();
    });
    Exchange ex;
    QString endedBecause;
    // Aborting finishes the reply at once, which resumes this coroutine; let the signal that
    // called this return first.
    auto end = [&endedBecause, r = reply.data()](const QString& why) {
        if (!endedBecause.isEmpty())
            return;
        endedBecause = why;
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    };

    // Connect, send and receive each get the idle bound: the clock restarts whenever bytes move.
    // The total bound holds however slowly they move, and the body may not outgrow its limit.
    QTimer idle, total;
    for (QTimer* timer : {&idle, &total}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    idle.setInterval(limits.idleMs);
    QObject::connect(&idle, &QTimer::timeout, reply, [&] {
        ex.timedOut = true;
        end(QStringLiteral("Connection time out: no answer within %1 ms").arg(limits.idleMs));
    });
    QObject::connect(&total, &QTimer::timeout, reply, [&] {
        ex.timedOut = true;
        end(QStringLiteral("Connection time out: no complete answer within %1 ms").arg(limits.totalMs));
    });
    auto tooLarge = [&](qint64 bytes) {
        if (bytes > limits.maxBytes)
            end(QStringLiteral("Answer too large: more than %1 bytes").arg(limits.maxBytes));
    };
    auto activity = [&idle] { idle.start(); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, &idle, activity);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &idle, [&](qint64 received, qint64) {
        idle.start();
        tooLarge(received);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &idle, [&] {
        idle.start();
        tooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    idle.start();
    total.start(limits.totalMs);

    if (!reply->isFinished())
        co_await reply.data();
    idle.stop();
    total.stop();
    // The await resumes inside the reply's own "finished" signal; callers may well destroy the
    // reply's manager as soon as we return, so finish from a clean turn of the event loop.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!reply) {
        ex.errorText = QStringLiteral("Request abandoned: the client went away");
        co_return ex;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    ex.answered = status.isValid() && endedBecause.isEmpty();
    ex.status = status.toInt();
    ex.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (reply->isOpen() && endedBecause.isEmpty())
        ex.body = reply->readAll();
    if (!endedBecause.isEmpty())
        ex.errorText = endedBecause;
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
    const http::Exchange answer = co_await http::exchange(m_nam, request, method, body, http::limits::kApi);

    QString failure = answer.errorText;
    if (failure.isEmpty()) {
        const ParsedAnswer parsed = co_await parseAnswerAside(answer);
        try {
            if (!parsed.error.isEmpty())
                throw std::invalid_argument(parsed.error.toStdString());
            co_return m_interceptor.onResponse(answer, parsed.document,
                                               QString::fromUtf8(request.rawHeader("Authorization")));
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
    // A failed post that came with a text body (a proxy's error page, a plain message) keeps it.
    const BaseResponse response = BaseResponse::failure(
        textBody && !answer.body.isEmpty() ? std::optional<QString>(QString::fromUtf8(answer.body))
                                           : std::nullopt);
    const QByteArray said = answer.answered ? answer.body.left(http::limits::kMaxMessageChars) : QByteArray();
    qCDebug(lcApi).noquote() << "POST failed: " + failure + " message: " + QString::fromUtf8(said) +
                                    ", msg: " + failure;
    co_return response;
}
