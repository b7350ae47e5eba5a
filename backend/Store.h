#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

// Thrown when the database itself fails (disk full, corrupt file); callers turn it into
// an internal-error answer. Expected outcomes (not found, wrong code) are return values.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Account {
    qint64 id = 0;
    QString account;     // e-mail address or device identifier
    QString accountType; // "email" or "APPLE_UID"
    QString keyDigest;   // MD5 hex of the password; for device accounts the device identifier
    QString username;
    QString uuid;
    QString source;
    int status = 1;
    std::optional<qint64> expirationAt; // seconds since the epoch; none = never a member
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    qint64 loginAt = 0;
};

enum class SessionState { Active, LoggedOut, Evicted, Replaced };

struct Session {
    qint64 accountId = 0;
    QString deviceId;
    SessionState state = SessionState::Active;
};

struct Product {
    QString id;
    QString name;
    int price = 0;
    QString description;
    int status = 1;
    QString skuId;
    QString ios;
    QString activityDesc;
    int originalPrice = 0;
    int bonusDays = 0;
    int daysCount = 0;
    QString androidShow;
};

struct Order {
    qint64 id = 0;
    qint64 accountId = 0;
    QString productId;
    QString productName;
    int amount = 0;
    QString payType;
    QString channel; // "standard" or "passion": which creation call made it
    bool paid = false;
    std::optional<qint64> paidAt;
    qint64 createdAt = 0;
};

enum class CodeCheck { Accepted, Wrong, Missing };

enum class PayResult { Paid, AlreadyPaid, NotFound };

// All persistent state, in one SQLite file. Every statement is prepared with bound values.
class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating when needed) the database file and brings its schema up to date.
    bool open(const QString& path, QString* error);

    std::optional<Account> accountById(qint64 id);
    std::optional<Account> accountByName(const QString& type, const QString& account);
    Account createAccount(const QString& type, const QString& account, const QString& keyDigest,
                          std::optional<qint64> expirationAt, qint64 now);
    void setLoginTime(qint64 accountId, qint64 now);
    void setKeyDigest(qint64 accountId, const QString& keyDigest, qint64 now);
    void bindEmail(qint64 accountId, const QString& email, const QString& keyDigest, qint64 now);
    void deleteAccount(qint64 accountId);

    // Starts a session and enforces the account's device limit: an older session of the same
    // device is replaced, and beyond `limit` the oldest sessions are evicted.
    void startSession(qint64 accountId, const QString& deviceId, const QString& tokenHash, int limit,
                      qint64 now);
    std::optional<Session> session(const QString& tokenHash);
    void touchSession(const QString& tokenHash, qint64 now);
    void endSession(const QString& tokenHash, qint64 now);
    void endAllSessions(qint64 accountId, qint64 now);

    void putCode(const QString& email, const QString& code, qint64 expiresAt);
    // A correct code is used up; a wrong one counts against the code, which dies after a few misses.
    CodeCheck useCode(const QString& email, const QString& code, qint64 now);

    // Replaces the products on sale (the catalogue is read at every start).
    void setProducts(const std::vector<Product>& products);
    std::vector<Product> products();
    std::optional<Product> product(const QString& id);

    // `payToken` is the secret the order's payment page is reached by.
    qint64 createOrder(qint64 accountId, const Product& product, const QString& payType,
                       const QString& channel, const QString& payToken, qint64 now);
    std::optional<qint64> orderIdByPayToken(const QString& payToken);
    std::optional<Order> order(qint64 id);
    // Marks the order paid and extends the buyer's membership by the product's days, atomically.
    PayResult payOrder(qint64 id, qint64 now);

private:
    void migrate();

    QString m_connection;
};
