#pragma once

#include "api/BaseResponse.h"
#include "api/HttpLimits.h"
#include "api/RequestInterceptor.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// The one client for every backend call. Whatever happens on the wire, a call completes with
// an envelope; transport failures come back as a failure record of their own (code 99999).
class ApiClient : public QObject {
    Q_OBJECT
public:
    ApiClient();

    // The client every request goes through (held by the service registry).
    static ApiClient& instance();

    QCoro::Task<BaseResponse> get(QString path);
    QCoro::Task<BaseResponse> post(QString path, std::optional<Json> data = std::nullopt);
    QCoro::Task<BaseResponse> remove(QString path);

    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    RequestInterceptor& interceptor() { return m_interceptor; }

private:
    QCoro::Task<BaseResponse> send(QByteArray method, QString path, std::optional<Json> data);

    QNetworkAccessManager m_nam;
    QString m_baseUrl;
    RequestInterceptor m_interceptor;
};

namespace http {

// What came back from one request, before any envelope is built.
struct Exchange {
    bool timedOut = false; // the idle or the total time ran out
    bool answered = false; // an HTTP status arrived
    int status = 0;
    QString contentType;
    QByteArray body;
    QString errorText; // empty on a 2xx answer
};

// Sends one request within `limits`: no bytes moving for the idle time, the whole exchange taking
// longer than the total time, or a body growing past its size aborts it with an error text.
QCoro::Task<Exchange> exchange(QNetworkAccessManager& nam, QNetworkRequest request, QByteArray method,
                               QByteArray body, Limits limits);

} // namespace http
