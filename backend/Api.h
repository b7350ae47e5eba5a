#pragma once

#include "Catalog.h"
#include "ConfigTemplate.h"
#include "Options.h"

#include <QHash>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QList>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

class Store;
struct Account;
struct Order;

// Every route of the backend: the JSON API under /api and the plain pages beside it.
class Api {
public:
    Api(Store& store, BackendOptions options, UpstreamMap upstreams, std::vector<PayMethod> payMethods);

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

private:
    using Json = nlohmann::ordered_json;
    using Method = QHttpServerRequest::Method;
    using Handler = std::function<Reply(const QHttpServerRequest&, const QString& arg)>;

    void add(QHttpServer& server, const char* path, Method method, bool isApi, Handler handler);
    void api(QHttpServer& server, const char* path, Method method, Handler handler);
    void page(QHttpServer& server, const char* path, Method method, Handler handler);
    QHttpServerResponse run(const QHttpServerRequest& request, const QString& arg, const Handler& handler,
                            bool isApi);

    // Account endpoints.
    Reply login(const QHttpServerRequest& request);
    Reply profile(const QHttpServerRequest& request);
    Reply deleteAccount(const QHttpServerRequest& request);
    Reply sendCode(const QHttpServerRequest& request);
    Reply registerAccount(const QHttpServerRequest& request);
    Reply resetPassword(const QHttpServerRequest& request);
    Reply bind(const QHttpServerRequest& request);
    Reply logout(const QHttpServerRequest& request);
    Reply configs(const QHttpServerRequest& request);
    Reply clientConfig();

    // Shop endpoints.
    Reply products();
    Reply payMethods();
    Reply createOrder(const QHttpServerRequest& request, const QString& channel);
    Reply orderById(const QHttpServerRequest& request, const QString& id);
    Reply paymentPage(const QString& token);
    Reply pay(const QString& token);

    // Plain endpoints.
    Reply hostFile();
    Reply trace(const QHttpServerRequest& request);

    struct Caller {
        QString tokenHash;
        QString token;
        qint64 accountId;
    };
    Caller authenticate(const QHttpServerRequest& request);
    Account callerAccount(const Caller& caller);
    Json loginRecord(const Account& account, const QString& token, bool isNew) const;
    Json profileRecord(const Account& account) const;
    Json orderRecord(const Order& order) const;
    void requireCode(const QString& email, const QString& code);

    Store& m_store;
    BackendOptions m_options;
    UpstreamMap m_upstreams;
    std::vector<PayMethod> m_payMethods;
    QString m_publicBase;
    // Kept in memory: a restart forgets them, which only ever loosens the limits.
    QHash<QString, QList<qint64>> m_codesSent;     // per e-mail address: when codes were sent
    QHash<qint64, QList<qint64>> m_signInFailures; // per account: when wrong passwords came
};
