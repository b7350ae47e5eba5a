#pragma once

#include "Catalog.h"
#include "ConfigTemplate.h"
#include "Options.h"
#include "RateLimit.h"

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QList>
#include <QPair>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

class SecretHasher;
class Store;
struct Account;
struct Order;

// A request as the handlers see it: what came over the connection, without the connection.
struct Request {
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Unknown;
    QString path; // decoded, without the query, as routes match it
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHostAddress peer; // the connection's other end

    static Request from(const QHttpServerRequest& request);
};

// Every route of the backend: the JSON API under /api and the plain pages beside it.
class Api {
public:
    Api(Store& store, SecretHasher& hasher, BackendOptions options, UpstreamMap upstreams,
        std::vector<PayMethod> payMethods);

    // Answers every request `server` receives; the server needs no routes of its own.
    void install(QHttpServer& server);
    // Known only after listening, because the port may be chosen by the system.
    void setPublicBase(const QString& base) { m_publicBase = base; }

    // What a handler produces; `code` is the envelope code, absent for non-API answers.
    struct Reply {
        QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok;
        QByteArray contentType;
        QByteArray body;
        std::optional<int> code;
    };

    // Routes the request, answers it and logs it; never throws. Handlers that hash a password
    // wait for a worker thread, so the answer may come after other requests' answers.
    QCoro::Task<Reply> handle(Request request);

private:
    using Json = nlohmann::ordered_json;
    using Method = QHttpServerRequest::Method;
    using Handler = std::function<Reply(const Request&, const QString& arg)>;
    using SlowHandler = std::function<QCoro::Task<Reply>(const Request&, const QString& arg)>;

    // A path, or with `withArg` the part before one more path segment handed to the handler.
    struct Route {
        Method method;
        QString path;
        bool withArg;
        bool isApi;
        Handler handler;
        SlowHandler slowHandler;
    };
    void addRoutes();
    void api(const char* path, Method method, Handler handler);
    void slowApi(const char* path, Method method, SlowHandler handler);
    void page(const char* path, Method method, Handler handler);
    const Route* route(const Request& request, QString* arg) const;
    QCoro::Task<> answer(Request request, QHttpServerResponder responder);

    // Account endpoints; those that hash a password or a device key are coroutines.
    QCoro::Task<Reply> login(const Request& request);
    Reply profile(const Request& request);
    Reply deleteAccount(const Request& request);
    Reply sendCode(const Request& request);
    QCoro::Task<Reply> registerAccount(const Request& request);
    QCoro::Task<Reply> resetPassword(const Request& request);
    QCoro::Task<Reply> bind(const Request& request);
    Reply logout(const Request& request);
    Reply configs(const Request& request);
    Reply clientConfig();

    // Shop endpoints.
    Reply products();
    Reply payMethods();
    Reply createOrder(const Request& request, const QString& channel);
    Reply orderById(const Request& request, const QString& id);
    Reply paymentPage(const QString& token);
    Reply pay(const QString& token);

    // Plain endpoints.
    Reply hostFile();
    Reply trace(const Request& request);

    struct Caller {
        QString tokenHash;
        QString token;
        qint64 accountId;
    };
    Caller authenticate(const Request& request);
    Account callerAccount(const Caller& caller);
    Json loginRecord(const Account& account, const QString& token, bool isNew) const;
    Json profileRecord(const Account& account) const;
    Json orderRecord(const Order& order) const;
    // Who sent the request: the peer, or behind the trusted proxy the address it forwarded.
    QHostAddress client(const Request& request) const;
    // The key the per-source limits count under (an IPv6 client by its /64).
    QString source(const Request& request) const;
    void requireCode(const QString& email, const QString& code, const QString& source);
    // Throws "too busy" when the hasher's queue is full, before anything is counted or used up.
    void requireHasher() const;

    Store& m_store;
    SecretHasher& m_hasher;
    BackendOptions m_options;
    UpstreamMap m_upstreams;
    std::vector<PayMethod> m_payMethods;
    QString m_publicBase;
    std::vector<Route> m_routes;

    // Kept in memory: a restart forgets them, which only ever loosens the limits.
    RateLimit m_newDevicesBySource;
    RateLimit m_codeGapByAddress;
    RateLimit m_codesByAddress;
    RateLimit m_codesBySource;
    RateLimit m_wrongCodesByAddress;
    RateLimit m_wrongCodesBySource;
    RateLimit m_wrongPasswordsByAddressAndSource;
    RateLimit m_wrongPasswordsBySource;
};
